#pragma once

#include "sound/Result.h"
#include "sound/io/FrameHeader.h"

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

namespace QV::SOUND {

/// The frames of unknown classes around the frame of a known one, carried through a read and a write unchanged.
class KeptFrames {
public:
    /// Reads or writes the frame of the known class.
    using KnownFrame = std::function<Result()>;

    /// Everything before the frames of the known class, given as its `classChain`, is kept. A chain that does not end
    /// in them cannot be read.
    KeptFrames(FrameChain chain, std::span<const TypeId> knownChain);

    /// All zero for an empty chain.
    ItemType outermostType() const;

    /// The bytes of all kept payloads.
    std::size_t size() const { return payloads_.size(); }

    Result read(GP::Stream& stream, const KnownFrame& readKnown);
    Result write(GP::Stream& stream, const KnownFrame& writeKnown) const;

private:
    std::uint64_t payloadSize(std::size_t frame) const;

    FrameChain chain_;
    std::size_t keptCount_;
    std::vector<std::uint8_t> payloads_; ///< innermost first
};

} // namespace QV::SOUND
