#pragma once

#include "ab/audio/ChannelLayout.h"
#include "ab/audio/MarkerList.h"

#include <bitset>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace QV::GP {
class Stream;
}

namespace QV::AB {

/// The read-only face of an `AudioBlock`.
class ConstAudioBlock {
public:
    static constexpr std::uint32_t maxChannels = 512;

    /// A set bit switches its channel off: processing and copying skip it.
    using ChannelMask = std::bitset<maxChannels>;

    virtual ~ConstAudioBlock() = default;
    ConstAudioBlock(const ConstAudioBlock&) = delete;
    ConstAudioBlock& operator=(const ConstAudioBlock&) = delete;

    std::uint32_t channelCount() const { return channelCount_; }
    std::uint32_t frames() const { return frames_; }
    std::uint32_t capacity() const { return capacity_; }
    ChannelLayout layoutCode() const { return layoutCode_; }

    /// A silent block stands for zeros, whatever its buffers hold.
    bool silent() const { return silent_; }
    bool hasAudio() const { return !silent_ && channels_ != nullptr; }
    const ChannelMask& channelMask() const { return channelMask_; }
    bool isSwitchedOff(std::uint32_t index) const { return channelMask_[index]; }

    /// The frames in use; empty for a channel that does not exist or has no buffer.
    std::span<const float> channel(std::uint32_t index) const { return samples(index); }

    /// The channel's largest magnitude, if somebody has recorded it since the channel was last written.
    std::optional<float> peak(std::uint32_t index) const {
        return index < channelCount_ ? peaks_[index] : std::nullopt;
    }

    const MarkerList& markers() const { return *markers_; }

    /// Stores version, frames, channels and then the samples, channel by channel. Ignores silence and the mask.
    void write(GP::Stream& stream) const;

protected:
    static constexpr std::uint32_t streamVersion = 1;

    ConstAudioBlock() = default;

    std::span<float> samples(std::uint32_t index) const {
        if (index >= channelCount_ || channels_[index] == nullptr) return {};
        return {channels_[index], frames_};
    }

private:
    friend class AudioBlock;

    float* const* channels_ = nullptr;
    std::uint32_t channelCount_ = 0;
    std::uint32_t capacity_ = 0;
    std::uint32_t frames_ = 0;
    ChannelLayout layoutCode_ = ChannelLayout::None;
    bool silent_ = false;
    ChannelMask channelMask_;
    std::vector<std::optional<float>> peaks_;
    MarkerList markerStore_;
    MarkerList* markers_ = &markerStore_;
};

} // namespace QV::AB
