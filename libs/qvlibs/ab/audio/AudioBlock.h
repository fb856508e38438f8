#pragma once

#include "ab/audio/ConstAudioBlock.h"

#include <memory>

namespace QV::AB {

/// Up to 512 channels of samples, in buffers of its own or of its caller. Used by one thread at a time.
/// Only `allocate`, `resize` and `read` allocate, and `wrap` if the block never had that many channels.
class AudioBlock final : public ConstAudioBlock {
public:
    AudioBlock() = default;

    /// Replaces the buffers by zeroed ones, aligned to 32 bytes. Throws `std::length_error` above `maxChannels`.
    void allocate(std::uint32_t channelCount, std::uint32_t frames);

    /// Sets the frames in use. Allocates, losing the contents, only when channels or frames do not fit.
    void resize(std::uint32_t channelCount, std::uint32_t frames);

    /// Empties a block that owns its buffers.
    void freeBuffers();

    /// Points the block at the caller's buffers; these and the array itself must outlive their use.
    /// Silence flag and channel mask stay as they are.
    void wrap(std::span<float* const> channels, std::uint32_t frames);

    bool ownsBuffers() const { return ownsBuffers_; }
    bool external() const { return channels_ != nullptr && !ownsBuffers_; }

    void setLayoutCode(ChannelLayout layout) { layoutCode_ = layout; }
    void setSilent(bool silent) { silent_ = silent; }
    void setChannelMask(const ChannelMask& mask) { channelMask_ = mask; }

    /// Like `channel`, and forgets the channel's peak.
    std::span<float> writableChannel(std::uint32_t index);
    void setPeak(std::uint32_t index, float peak) { peaks_.at(index) = peak; }

    using ConstAudioBlock::markers;
    MarkerList& markers() { return *markers_; }

    /// Makes the block use the caller's list until the next `wrap`.
    void redirectMarkers(MarkerList& markers) { markers_ = &markers; }

    /// Copies `count` frames along with silence flag, mask and markers, and widens `frames` to cover them.
    /// The range is cut to this block's capacity; whatever the source lacks arrives as zeros.
    void copyFrom(const ConstAudioBlock& source, std::uint32_t destOffset, std::uint32_t sourceOffset,
                  std::uint32_t count);

    /// Limits every channel that carries audio to -1..1.
    void clip();

    /// Writes the zeros that the silence flag and the mask stand for, for a reader who knows neither.
    void zeroSilentChannels();

    /// Reads what `write` stored. Answers false, and keeps its contents, for an unknown version and for counts that
    /// the block or the rest of the stream cannot hold; the latter also leave the stream failed.
    bool read(GP::Stream& stream);

private:
    void forgetPeaks();
    void copyChannels(const ConstAudioBlock& source, std::uint32_t destOffset, std::uint32_t sourceOffset,
                      std::uint32_t count);

    std::vector<float> storage_;
    std::vector<float*> ownChannels_;
    bool ownsBuffers_ = false;
};

/// The blocks of all input or of all output buses.
struct AudioBlockList {
    std::vector<std::unique_ptr<AudioBlock>> blocks;
    std::uint32_t frames = 0;          ///< of the current call
    std::uint32_t allocatedFrames = 0; ///< what the blocks were last sized for
};

} // namespace QV::AB
