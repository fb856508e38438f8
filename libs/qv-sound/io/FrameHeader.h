#pragma once

#include "sound/ItemType.h"

#include <cstdint>
#include <span>
#include <vector>

namespace QV::GP {
class Stream;
}

namespace QV::SOUND {

/// Opens the frame of one class. The frame holds the base class's whole frame, and then the class's own payload.
struct FrameHeader {
    static constexpr std::uint64_t storedSize = 20;

    std::uint64_t frameSize = 0; ///< with this header and the nested frames
    ItemType type = TypeId::Item;
    std::uint32_t frameVersion = 1;

    static FrameHeader read(GP::Stream& stream);
    void write(GP::Stream& stream) const;
};

/// The frame headers of one item, from its most derived class down to `Item`.
using FrameChain = std::vector<FrameHeader>;

/// Whether the chain ends in the frames of a known class, given as its `classChain`. Only then are they where that
/// class's frame reader takes them to be, which does not look at the headers it passes.
bool endsInFramesOf(const FrameChain& chain, std::span<const TypeId> classChain);

/// No class has this many bases. Without a limit, every item of a forged file could keep the rest of it as its chain.
constexpr std::size_t maxFrameChainLength = 32;

/// The stored form of a type: domain, then id.
ItemType readItemType(GP::Stream& stream);
void writeItemType(GP::Stream& stream, ItemType type);

} // namespace QV::SOUND
