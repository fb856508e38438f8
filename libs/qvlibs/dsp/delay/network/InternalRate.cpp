/*
 * Brings each host block to the network's rate and back. `enter` copies the input into its own
 * buffers and, above 48 kHz, resamples it into a second pair; the caller works on the returned
 * block and hands it to `leave`. The block points into those buffers, so it lasts only until the
 * next `enter` or `prepare`.
 */
#include "dsp/delay/network/InternalRate.h"

#include <algorithm>
#include <cmath>

namespace QV::DSP {

namespace {

constexpr float highestDirectRate = 48000;
constexpr float perBaseRate = 1.0f / 44100;
constexpr std::uint32_t channels = 2;

/// Beyond +100 dB a sample is garbage, and one of them would have the limiters mute the sound for minutes.
float saneOrZero(float sample) {
    constexpr float loudest = 1e5f;
    // A NaN fails this comparison too, and so becomes 0 like an infinity.
    return std::abs(sample) <= loudest ? sample : 0.0f;
}

} // namespace

void InternalRate::prepare(float hostRate, int hostBlockSize) {
    release();
    // 96 kHz gives about 2.18, so a factor of 2, and 192 kHz a factor of 4; both run at 48 kHz
    // inside. Rates under 44.1 kHz truncate to 0, which the lower bound lifts to 1.
    const float factor = std::max(1.0f, std::trunc(hostRate * perBaseRate));
    hostRate_ = hostRate;
    hostBlockSize_ = hostBlockSize;
    rate_ = hostRate / factor;
    blockSize_ = std::max(1, static_cast<int>(static_cast<float>(hostBlockSize) / factor));
    resampling_ = hostRate > highestDirectRate;

    hostBuffers_.fill(AlignedFloatVector(hostBlockSize));
    if (!resampling_) return;
    // Must hold as many frames as `outputFramesFor` announces for a full host block.
    internalBuffers_.fill(AlignedFloatVector(hostBlockSize + 1));
    inputResampler_.setup(hostRate, rate_, channels, AB::ResamplerQuality::High);
    outputResampler_.setup(rate_, hostRate, channels, AB::ResamplerQuality::High);
}

void InternalRate::release() {
    hostRate_ = 0;
    hostBlockSize_ = 0;
    internalBuffers_ = {};
    inputResampler_.release();
    outputResampler_.release();
}

// `frames` must not exceed the prepared block size, as nothing here checks it, and both inputs are
// read.
InternalRate::Block InternalRate::enter(const float* left, const float* right, int frames) {
    const auto hostFrames = static_cast<std::uint32_t>(frames);
    const std::array host{hostBuffers_[0].data(), hostBuffers_[1].data()};
    std::transform(left, left + frames, host[0], saneOrZero);
    std::transform(right, right + frames, host[1], saneOrZero);
    if (!resampling_) return {{host[0], hostFrames}, {host[1], hostFrames}};

    const std::uint32_t internalFrames = inputResampler_.outputFramesFor(hostFrames);
    const std::array internal{internalBuffers_[0].data(), internalBuffers_[1].data()};
    inputResampler_.process(host.data(), hostFrames, internal.data(), internalFrames, channels);
    return {{internal[0], internalFrames}, {internal[1], internalFrames}};
}

void InternalRate::leave(Block block, float* left, float* right, int frames) {
    if (!resampling_) {
        std::ranges::copy(block.left, left);
        if (right) std::ranges::copy(block.right, right);
        return;
    }
    const std::array internal{block.left.data(), block.right.data()};
    // The resampler writes two channels, so a missing right side goes to a host buffer, whose
    // input `enter` has already converted.
    const std::array host{left, right ? right : hostBuffers_[1].data()};
    outputResampler_.process(internal.data(), static_cast<std::uint32_t>(block.left.size()), host.data(),
                             static_cast<std::uint32_t>(frames), channels);
}

} // namespace QV::DSP
