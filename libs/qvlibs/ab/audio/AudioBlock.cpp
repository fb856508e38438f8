/*
 * Manages blocks of planar float samples that are either allocated here or borrowed through wrap.
 * Both ways set the same channel table, counts and capacity, so the copying, clipping and reading
 * code need not care who owns the samples. Silence flag and channel mask stand for zeros without
 * writing them, and cached peaks are dropped or adjusted wherever samples change here.
 */
#include "ab/audio/AudioBlock.h"

#include "gp/storage/Stream.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace QV::AB {
namespace {

constexpr std::size_t alignmentBytes = 32;
constexpr std::size_t alignmentFloats = alignmentBytes / sizeof(float);

// Asks std::align for room for one float only. The spare floats that allocate adds ensure that an
// aligned start exists and that all channels fit behind it.
float* firstAlignedSample(std::vector<float>& storage) {
    void* start = storage.data();
    std::size_t space = storage.size() * sizeof(float);
    return static_cast<float*>(std::align(alignmentBytes, sizeof(float), start, space));
}

void requireChannelCount(std::size_t channelCount) {
    if (channelCount > AudioBlock::maxChannels) throw std::length_error("Too many channels for an audio block");
}

} // namespace

// Builds the new buffers in locals first, so that running out of memory there leaves the block
// unchanged.
void AudioBlock::allocate(std::uint32_t channelCount, std::uint32_t frames) {
    requireChannelCount(channelCount);
    // Rounds up to a multiple of 8 floats so that each channel starts aligned: 100 frames take
    // 104. Two such channels need 208 floats, plus 8 to shift the start.
    const std::size_t stride = (frames + alignmentFloats - 1) / alignmentFloats * alignmentFloats;
    const std::size_t sampleCount = stride * channelCount;
    std::vector<float> storage(sampleCount > 0 ? sampleCount + alignmentFloats : 0);
    std::vector<float*> channels(channelCount);
    if (sampleCount > 0) {
        float* const first = firstAlignedSample(storage);
        for (std::size_t index = 0; index < channelCount; ++index)
            channels[index] = first + index * stride;
    }

    peaks_.assign(channelCount, std::nullopt);
    // Moving a vector keeps its heap buffer, so the channel pointers computed above stay valid.
    storage_ = std::move(storage);
    ownChannels_ = std::move(channels);
    ownsBuffers_ = true;
    channels_ = channelCount > 0 ? ownChannels_.data() : nullptr;
    channelCount_ = channelCount;
    capacity_ = frames_ = frames;
}

void AudioBlock::resize(std::uint32_t channelCount, std::uint32_t frames) {
    // Fewer channels alone do not reallocate, and channelCount_ then stays as it is: 4 channels of
    // 512 frames resized to 2 by 256 remain 4 channels, with 256 frames in use. A wrapped block
    // that is too small gets buffers of its own.
    if (channelCount > channelCount_ || frames > capacity_) {
        const bool countChanges = channelCount != channelCount_;
        allocate(channelCount, frames);
        // A layout set by the caller survives when only the frames grow.
        if (countChanges) layoutCode_ = layoutFor(channelCount);
    }
    frames_ = frames;
}

void AudioBlock::freeBuffers() {
    if (!ownsBuffers_) return;
    // Assigning a new vector gives the memory back, which clear() would not.
    storage_ = std::vector<float>();
    ownsBuffers_ = false;
    channels_ = nullptr;
    channelCount_ = capacity_ = frames_ = 0;
}

void AudioBlock::wrap(std::span<float* const> channels, std::uint32_t frames) {
    requireChannelCount(channels.size());
    // Must come before the new table is set, because it clears the pointer and the counts.
    freeBuffers();
    peaks_.assign(channels.size(), std::nullopt);
    layoutCode_ = ChannelLayout::None;
    // Ends an earlier redirectMarkers.
    markers_ = &markerStore_;
    channels_ = channels.empty() ? nullptr : channels.data();
    channelCount_ = static_cast<std::uint32_t>(channels.size());
    capacity_ = frames_ = frames;
}

std::span<float> AudioBlock::writableChannel(std::uint32_t index) {
    // The caller may change samples through the span, so the cached peak no longer holds.
    if (index < channelCount_) peaks_[index].reset();
    return samples(index);
}

void AudioBlock::forgetPeaks() {
    std::ranges::fill(peaks_, std::nullopt);
}

void AudioBlock::copyFrom(const ConstAudioBlock& source, std::uint32_t destOffset, std::uint32_t sourceOffset,
                          std::uint32_t count) {
    // Cut first, so that the subtraction below cannot wrap. With capacity 512, offset 500 and
    // count 64, 12 frames are copied.
    destOffset = std::min(destOffset, capacity_);
    count = std::min(count, capacity_ - destOffset);
    // Widened before copyChannels runs, which compares count with it.
    frames_ = std::max(frames_, destOffset + count);

    silent_ = !source.hasAudio();
    // For a silent source the flag is enough: old samples and mask stay until something overwrites
    // them.
    if (!silent_) {
        channelMask_ = source.channelMask();
        copyChannels(source, destOffset, sourceOffset, count);
    }
    *markers_ = source.markers().excerpt(destOffset, destOffset + count, sourceOffset, 1);
}

void AudioBlock::copyChannels(const ConstAudioBlock& source, std::uint32_t destOffset, std::uint32_t sourceOffset,
                              std::uint32_t count) {
    // The source's peak holds for the copy only if the copy covers both blocks completely;
    // otherwise the peak becomes unknown.
    const bool wholeBlock = destOffset == 0 && sourceOffset == 0 && count == source.frames() && count == frames_;
    for (std::uint32_t index = 0; index < channelCount_; ++index) {
        if (isSwitchedOff(index) || samples(index).empty()) continue;
        const std::span<float> to = samples(index).subspan(destOffset, count);
        const std::span<const float> from = source.channel(index);
        // The comparison keeps the subtraction from wrapping when the offset lies past the
        // source's end. With 100 source samples, offset 80 and count 64, 20 are copied and 44
        // zeroed.
        const std::size_t available = from.size() > sourceOffset ? std::min(from.size() - sourceOffset, to.size()) : 0;

        // The two blocks may wrap the same buffer.
        if (available > 0) std::memmove(to.data(), &from[sourceOffset], available * sizeof(float));
        std::ranges::fill(to.subspan(available), 0.0f);
        peaks_[index] = wholeBlock ? source.peak(index) : std::nullopt;
    }
}

void AudioBlock::clip() {
    if (!hasAudio()) return;
    for (std::uint32_t index = 0; index < channelCount_; ++index) {
        if (isSwitchedOff(index)) continue;
        for (float& sample : samples(index))
            sample = std::min(std::max(sample, -1.0f), 1.0f);
        // A known peak is cut like the samples, 1.4 to 1.0, and an unknown one stays unknown.
        if (std::optional<float>& peak = peaks_[index]) peak = std::min(*peak, 1.0f);
    }
}

void AudioBlock::zeroSilentChannels() {
    for (std::uint32_t index = 0; index < channelCount_; ++index) {
        // The silence flag covers every channel, the mask single ones. Neither is changed here.
        if (!silent_ && !isSwitchedOff(index)) continue;
        std::ranges::fill(samples(index), 0.0f);
        peaks_[index] = 0.0f;
    }
}

bool AudioBlock::read(GP::Stream& stream) {
    forgetPeaks();
    if (stream.readUInt32() != streamVersion) return false;
    const std::uint32_t frames = stream.readUInt32();
    const std::uint32_t channelCount = stream.readUInt32();
    // Failing the stream also stops the loop below before it reads a sample.
    if (channelCount > maxChannels) stream.storage().markFailed();

    // The counts may lie, so memory is taken only for samples that really arrive.
    std::vector<float> stored;
    // The product is taken in 64 bits, since two 32-bit counts can exceed 32.
    while (stream.ok() && stored.size() < std::uint64_t{frames} * channelCount)
        stored.push_back(stream.readFloat());
    if (!stream.ok()) return false;

    // The samples are touched only now, when all of them have arrived.
    resize(channelCount, frames);
    // Samples are stored channel after channel: with 100 frames, channel 1 starts at 100.
    for (std::uint32_t index = 0; index < channelCount; ++index)
        std::copy_n(stored.begin() + std::ptrdiff_t{frames} * index, samples(index).size(), samples(index).begin());
    return true;
}

} // namespace QV::AB
