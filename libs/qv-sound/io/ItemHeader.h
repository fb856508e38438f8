#pragma once

#include "sound/ItemType.h"
#include "sound/Uuid.h"

#include <cstdint>

namespace QV::SOUND {

/// Opens the record of an item. The item's frames and then its children block follow.
struct ItemHeader {
    static constexpr std::uint64_t storedSize = 40;
    static constexpr std::uint32_t validTag = storedTag("hsvq");

    std::uint64_t itemSize = 0; ///< with this header and all descendants
    std::uint32_t headerVersion = 1;
    std::uint32_t tag = validTag;
    std::uint32_t secondWord = 1;
    std::uint32_t thirdWord = 0;
    Uuid id{};

    bool isValid() const { return tag == validTag; }

    /// Stops after a wrong tag.
    static ItemHeader read(GP::Stream& stream);
    void write(GP::Stream& stream) const;
};

constexpr std::uint32_t childrenBlockVersion = 1;

/// Reading and writing recurse, so deeper trees are refused. A subtree's stored root counts as a level.
constexpr std::uint32_t maxNesting = 128;

} // namespace QV::SOUND
