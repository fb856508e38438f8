/*
 * Serialises a block as a fixed header and then every channel at full length, so that a channel
 * without a buffer still takes up its `frames_` floats, as zeros.
 */
#include "ab/audio/ConstAudioBlock.h"

#include "gp/storage/Stream.h"

namespace QV::AB {

void ConstAudioBlock::write(GP::Stream& stream) const {
    stream.writeUInt32(streamVersion);
    stream.writeUInt32(frames_);
    stream.writeUInt32(channelCount_);
    for (std::uint32_t index = 0; index < channelCount_; ++index) {
        const std::span<const float> stored = channel(index);
        for (std::uint32_t frame = 0; frame < frames_; ++frame)
            stream.writeFloat(stored.empty() ? 0 : stored[frame]);
    }
}

} // namespace QV::AB
