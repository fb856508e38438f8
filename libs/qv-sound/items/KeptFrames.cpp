#include "sound/items/KeptFrames.h"

#include "sound/io/StreamSizePatcher.h"
#include "sound/support/StreamAccess.h"

#include <deque>

namespace QV::SOUND {

KeptFrames::KeptFrames(FrameChain chain, std::span<const TypeId> knownChain)
    : chain_(std::move(chain)),
      keptCount_(endsInFramesOf(chain_, knownChain) ? chain_.size() - knownChain.size() : chain_.size()) {}

ItemType KeptFrames::outermostType() const {
    return chain_.empty() ? ItemType(TypeId{}, Domain{}) : chain_.front().type;
}

/// The stored sizes must have been found to nest.
std::uint64_t KeptFrames::payloadSize(std::size_t frame) const {
    return chain_[frame].frameSize - FrameHeader::storedSize - chain_[frame + 1].frameSize;
}

Result KeptFrames::read(GP::Stream& stream, const KnownFrame& readKnown) {
    if (keptCount_ == chain_.size()) return Result::Failed;

    std::uint64_t total = 0;
    for (std::size_t frame = 0; frame < keptCount_; ++frame) {
        const std::uint64_t size = chain_[frame].frameSize;
        if (size < FrameHeader::storedSize || size - FrameHeader::storedSize < chain_[frame + 1].frameSize)
            return Result::Failed;
        total += payloadSize(frame);
        FrameHeader::read(stream);
    }
    if (const Result result = readKnown(); !isSuccess(result)) return result;

    auto payloads = readBlock(stream, total);
    if (!payloads) return Result::Failed;
    payloads_ = std::move(*payloads);
    return Result::Success;
}

Result KeptFrames::write(GP::Stream& stream, const KnownFrame& writeKnown) const {
    std::deque<ItemFrameWriter> openFrames;
    for (const FrameHeader& header : std::span(chain_).first(keptCount_))
        openFrames.emplace_back(stream, header.type, header.frameVersion);
    if (const Result result = writeKnown(); !isSuccess(result)) return result;

    // An item that was never read has no payloads to write, whatever its chain announces.
    for (std::span rest(payloads_); !openFrames.empty(); openFrames.pop_back()) {
        const std::size_t size = rest.empty() ? 0 : payloadSize(openFrames.size() - 1);
        writeBlock(stream, rest.first(size));
        rest = rest.subspan(size);
    }
    return successIf(stream.ok());
}

} // namespace QV::SOUND
