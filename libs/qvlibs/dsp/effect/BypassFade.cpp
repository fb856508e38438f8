#include "dsp/effect/BypassFade.h"

#include "dsp/Values.h"
#include "dsp/blocks/RampClock.h"

#include <algorithm>

namespace QV::DSP {

void BypassFade::prepare(float sampleRate, int blockSize) {
    constexpr float fadeSeconds = 0.02f;
    for (AlignedFloatVector& channel : dry_)
        channel.assign(blockSize, 0.0f);
    fadeBlocks_ = controlBlocksIn(fadeSeconds, sampleRate, blockSize);
    fadeStep_ = 1.0f / static_cast<float>(blockSize * fadeBlocks_);
}

void BypassFade::start(float target) {
    const float reached = gains_.back();
    const float step = (target - reached) * fadeStep_;
    for (int lane = 0; lane < groupSize; ++lane)
        gains_[lane] = reached + static_cast<float>(lane) * step;
    groupIncrement_ = groupSize * step;
    target_ = target;
    blocksLeft_ = fadeBlocks_;
}

void BypassFade::jumpTo(float target) {
    target_ = target;
    gains_.fill(target);
    groupIncrement_ = 0;
    blocksLeft_ = 0;
}

bool BypassFade::tick() {
    if (!isActive() || --blocksLeft_ > 0) return false;
    jumpTo(target_);
    return true;
}

void BypassFade::keepDry(const float* const* inputs, int frames) {
    for (int channel = 0; channel < channels; ++channel)
        std::transform(inputs[channel], inputs[channel] + frames, dry_[channel].begin(), finiteOrZero);
}

void BypassFade::mixInto(float* const* outputs, int frames) {
    for (int first = 0; first < frames; first += groupSize) {
        const int count = std::min(groupSize, frames - first);
        for (int channel = 0; channel < channels; ++channel) {
            const float* dry = dry_[channel].data() + first;
            float* output = outputs[channel] + first;
            for (int lane = 0; lane < count; ++lane)
                output[lane] = dry[lane] + (output[lane] - dry[lane]) * gains_[lane];
        }
        for (float& gain : gains_)
            gain += groupIncrement_ * static_cast<float>(count) / groupSize;
    }
}

} // namespace QV::DSP
