/*
 * Filters multichannel audio with a kernel chosen from the ratio of the rates, and carries history
 * and position from call to call. `setup` has to come first, as without a kernel `convert` does
 * nothing. Both `process` overloads point the channels at their buffers and leave the work to
 * `convert`, which loads a chunk behind the history, filters it and then drops the oldest samples.
 * The channels share one position, `pending_` and `fraction_`, so they stay in step even when some
 * of them take no part.
 */
#include "ab/audio/PolyphaseResampler.h"

#include "ab/audio/AudioBlock.h"
#include "ab/audio/SincKernel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace QV::AB {
namespace {

// Long inputs are cut into pieces of this size, so the history buffers have a fixed length and a
// conversion never has to allocate.
constexpr std::uint32_t chunkFrames = 256;

/// Kernels grow with the ratio, so it needs a bound.
constexpr float maxRatio = 4096;

bool isWhole(float value) {
    return value == std::floor(value);
}

// Both quotients are checked so that neither direction exceeds the bound. NaN fails the
// comparisons, and an infinite rate makes a quotient infinite or NaN, so these are refused too.
bool areConvertible(float sourceRate, float targetRate) {
    return sourceRate > 0 && targetRate > 0 && sourceRate / targetRate <= maxRatio &&
           targetRate / sourceRate <= maxRatio;
}

// Takes whole groups: the number of weights must be a multiple of `groupSize`, with as many
// samples readable from `samples` on.
float weightedSum(const float* samples, std::span<const float> weights) {
    std::array<float, ResamplerKernel::groupSize> sums{};
    for (std::size_t group = 0; group < weights.size(); group += sums.size()) {
        // Unrolled, the compiler would miss that the four lanes make one vector.
#pragma GCC unroll 1
        for (std::size_t lane = 0; lane < sums.size(); ++lane)
            sums[lane] += samples[group + lane] * weights[group + lane];
    }
    return (sums[0] + sums[2]) + (sums[1] + sums[3]);
}

void copyOrSilence(const float* source, std::uint32_t offset, float* target, std::uint32_t frames) {
    if (frames == 0) return;
    // The ranges may overlap, which rules out `memcpy`: when `dropChunk` shifts a history of 16
    // samples by 4, it moves 4..19 to 0..15.
    if (source != nullptr)
        std::memmove(target, source + offset, frames * sizeof(float));
    else
        std::fill_n(target, frames, 0.0f);
}

} // namespace

void PolyphaseResampler::setup(float sourceRate, float targetRate, std::uint32_t channels, ResamplerQuality quality) {
    if (sourceRate == sourceRate_ && targetRate == targetRate_ && channels == channelCount_) return;
    // Released before the check, so that refused rates leave no old kernel in use.
    release();
    if (!areConvertible(sourceRate, targetRate)) return;

    sourceRate_ = sourceRate;
    targetRate_ = targetRate;
    channelCount_ = channels;
    chooseMode(quality);
    // The histories start as zeros. Passing through has no kernel, so `channels_` stays empty
    // there.
    if (kernel_) channels_.assign(channels, {std::vector<float>(kernel_->length() + chunkFrames)});
}

// 44100 to 88200 gives `up` = 2 and a sinc table with two phases; 96000 to 48000 gives `down` = 2
// and one phase of a stretched sinc. 48000 to 44100 is whole in neither direction and takes the
// polynomial kernel.
void PolyphaseResampler::chooseMode(ResamplerQuality quality) {
    const float up = targetRate_ / sourceRate_;
    const float down = sourceRate_ / targetRate_;
    if (up == 1) {
        mode_ = Mode::PassThrough;
    } else if (isWhole(up)) {
        mode_ = up == 2 ? Mode::UpByTwo : Mode::IntegerUp;
        kernel_ = std::make_unique<SincKernel>(static_cast<std::size_t>(up), 1);
        setStep(1, up);
    } else if (isWhole(down)) {
        mode_ = down == 2 ? Mode::DownByTwo : Mode::IntegerDown;
        kernel_ = std::make_unique<SincKernel>(1, static_cast<std::size_t>(down));
        setStep(down, 1);
    } else {
        mode_ = Mode::Arbitrary;
        kernel_ = std::make_unique<PolynomialKernel>(sourceRate_, targetRate_, quality);
        setStep(sourceRate_, targetRate_);
    }
}

// Splits the step into whole source samples and a rest counted in units of 1 / `targetFrames`.
// From 48000 to 44100 that is 1 and 3900 of 44100; going up by two it is 0 and 1 of 2.
void PolyphaseResampler::setStep(double sourceFrames, double targetFrames) {
    wholeStep_ = static_cast<std::uint32_t>(sourceFrames / targetFrames);
    remainder_ = sourceFrames - wholeStep_ * targetFrames;
    stepDenominator_ = targetFrames;
    stepReciprocal_ = 1 / targetFrames;
}

void PolyphaseResampler::release() {
    *this = PolyphaseResampler();
}

void PolyphaseResampler::reset() {
    for (Channel& channel : channels_)
        std::ranges::fill(channel.history, 0.0f);
    // The next output falls on the first sample to arrive.
    pending_ = 1;
    fraction_ = 0;
}

std::int32_t PolyphaseResampler::latency() const {
    return kernel_ ? static_cast<std::int32_t>(std::lround(kernel_->delay())) : 0;
}

std::uint32_t PolyphaseResampler::outputFramesFor(std::uint32_t inFrames) const {
    // Output k, counted from 0, can be made while `fraction_` plus k steps stays below `reach`,
    // hence the rounding up. Fresh and going up by two, 4 frames reach 8 units at 1 per step: 8
    // outputs. Going down by two, 5 frames give ceil(5 / 2) = 3. If more samples are pending than
    // arrive, `reach` may be negative and the answer is 0.
    const double reach = (static_cast<double>(inFrames) - pending_ + 1) * stepDenominator_ - fraction_;
    return static_cast<std::uint32_t>(std::max(0.0, std::ceil(reach / (wholeStep_ * stepDenominator_ + remainder_))));
}

void PolyphaseResampler::process(const float* const* in, std::uint32_t inFrames, float* const* out,
                                 std::uint32_t outFrames, std::uint32_t channels) {
    if (inFrames == 0 && outFrames == 0) return;
    if (mode_ == Mode::PassThrough) {
        for (std::uint32_t index = 0; index < channels; ++index)
            copyOrSilence(in[index], 0, out[index], std::min(inFrames, outFrames));
        return;
    }
    // Here the configured channels count, not `channels`, so both arrays need an entry for each of
    // them.
    for (std::size_t index = 0; index < channels_.size(); ++index) {
        channels_[index].source = in[index];
        channels_[index].output = out[index];
        channels_[index].takesPart = true;
    }
    convert(inFrames, outFrames);
}

void PolyphaseResampler::process(const AudioBlockList& in, AudioBlockList& out, std::optional<std::uint32_t> inFrames) {
    const std::uint32_t frames = inFrames.value_or(in.allocatedFrames);
    const std::size_t blockCount = std::min(in.blocks.size(), out.blocks.size());
    if (mode_ == Mode::Unconfigured) return;
    if (mode_ == Mode::PassThrough) {
        for (std::size_t index = 0; index < blockCount; ++index)
            out.blocks[index]->copyFrom(*in.blocks[index], 0, 0, frames);
        return;
    }

    // Channels that no block claims this time must not go on using the pointers of an earlier
    // call.
    detachChannels();
    std::size_t nextChannel = 0;
    for (std::size_t index = 0; index < blockCount; ++index) {
        const AudioBlock& source = *in.blocks[index];
        AudioBlock& target = *out.blocks[index];
        // Blocks take consecutive channels: after a stereo block in channels 0 and 1, the next
        // block starts at 2. The order of the blocks therefore has to stay the same for the
        // histories to fit.
        nextChannel = attach(source, frames, target, out.allocatedFrames, nextChannel);
        target.markers() = source.markers().excerpt(0, source.frames(), 0, targetRate_ / sourceRate_);
    }
    convert(frames, out.allocatedFrames);
}

void PolyphaseResampler::advance(std::uint32_t inFrames, std::uint32_t outFrames) {
    // With no channel taking part, `convert` touches no samples and no history, but steps the
    // position as usual.
    detachChannels();
    convert(inFrames, outFrames);
}

void PolyphaseResampler::detachChannels() {
    for (Channel& channel : channels_)
        channel.takesPart = false;
}

/// Answers the first channel that is left for the next block.
std::size_t PolyphaseResampler::attach(const AudioBlock& in, std::uint32_t inFrames, AudioBlock& out,
                                       std::uint32_t outFrames, std::size_t firstChannel) {
    std::size_t next = firstChannel;
    for (std::uint32_t index = 0; index < in.channelCount() && next < channels_.size(); ++index) {
        Channel& channel = channels_[next++];
        const std::span<const float> source = in.channel(index);
        const std::span<float> output = out.writableChannel(index);
        if (in.hasAudio() && !in.isSwitchedOff(index) && output.size() >= outFrames) {
            // An input that is too short, or has no buffer, counts as silence for the whole call;
            // its history still runs out through the filter.
            channel.source = source.size() >= inFrames ? source.data() : nullptr;
            channel.output = output.data();
            channel.takesPart = true;
        } else {
            // Without this, a channel that comes back later would begin with the remains of its
            // old signal. The room behind the history needs no clearing, as `loadChunk` fills what
            // gets read.
            std::fill_n(channel.history.begin(), kernel_->length(), 0.0f);
            std::ranges::fill(output, 0.0f);
        }
    }
    return next;
}

void PolyphaseResampler::convert(std::uint32_t inFrames, std::uint32_t outFrames) {
    if (!kernel_) return;
    std::uint32_t consumed = 0;
    std::uint32_t produced = 0;

    // Runs once even without input: going up, the last sample may still owe outputs.
    do {
        // 600 frames go through as 256, 256 and 88. Input is consumed even after the output is
        // full, which keeps the history current.
        const std::uint32_t frames = std::min(inFrames - consumed, chunkFrames);
        loadChunk(consumed, frames);
        produced = filterChunk(frames, produced, outFrames);
        dropChunk(frames);
        consumed += frames;
    } while (consumed < inFrames);

    for (const Channel& channel : channels_)
        if (channel.takesPart) std::fill(channel.output + produced, channel.output + outFrames, 0.0f);
}

void PolyphaseResampler::loadChunk(std::uint32_t offset, std::uint32_t frames) {
    for (Channel& channel : channels_)
        if (channel.takesPart) copyOrSilence(channel.source, offset, &channel.history[kernel_->length()], frames);
}

/// Writes the outputs that the loaded `frames` complete, and answers how many there are in all.
std::uint32_t PolyphaseResampler::filterChunk(std::uint32_t frames, std::uint32_t produced, std::uint32_t outFrames) {
    std::uint32_t used = 0;
    // Going up, `pending_` may be 0, and then several outputs come from the same samples with
    // different weights.
    for (; produced < outFrames && used + pending_ <= frames; ++produced) {
        used += pending_;
        const std::span<const float> weights = kernel_->weightsAt(static_cast<float>(fraction_ * stepReciprocal_));
        // The window starts at `used` and ends with the newest sample consumed, since the new
        // samples begin one kernel length into the buffer.
        for (const Channel& channel : channels_)
            if (channel.takesPart) channel.output[produced] = weightedSum(&channel.history[used], weights);
        step();
    }
    // Samples left over already count towards the next output: if it needs 2 and 1 is left, 1
    // stays pending. When the output was full, more may be left than needed, and the minimum keeps
    // the unsigned value from wrapping.
    pending_ -= std::min(pending_, frames - used);
    return produced;
}

void PolyphaseResampler::step() {
    pending_ = wholeStep_;
    fraction_ += remainder_;
    // Fraction and remainder are both below the denominator, so one subtraction is enough. From
    // 48000 to 44100 the twelfth step from 0 reaches 46800, which leaves 2700 and asks for one
    // extra sample.
    if (fraction_ >= stepDenominator_) {
        fraction_ -= stepDenominator_;
        ++pending_;
    }
}

// Moves the latest kernel length of samples to the front, where the next chunk expects its past.
void PolyphaseResampler::dropChunk(std::uint32_t frames) {
    const auto length = static_cast<std::uint32_t>(kernel_->length());
    for (Channel& channel : channels_)
        if (channel.takesPart) copyOrSilence(channel.history.data(), frames, channel.history.data(), length);
}

} // namespace QV::AB
