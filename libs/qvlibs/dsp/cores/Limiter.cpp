#include "dsp/cores/Limiter.h"

namespace QV::DSP {
namespace {

constexpr float rampSeconds = 0.020000001f;
constexpr float longestReleaseSeconds = 6;
constexpr float shortestReleaseSeconds = 0.001f;

// The followers' speeds, as reciprocals of their time constants.
constexpr float holdRisePerSecond = 200;
constexpr float envelopeRisePerSecond = 1.0f / 15;
constexpr float envelopeFallPerSecond = 1.0f / 3;

/// The 40 dB of either gain knob.
constexpr float gainRangeInTableEntries = 398.63135f;

} // namespace

bool Limiter::init() {
    store(Param::InputGain, 1);
    store(Param::OutputGain, 1);
    store(Param::Release, 0.01f);
    releaseSeconds_ = 0.01f;
    ramp_.clear();
    return true;
}

bool Limiter::prepare(float sampleRate, int blockSize) {
    sampleRate_ = sampleRate;
    ramp_.prepare(sampleRate, blockSize, rampSeconds);
    updateFollowers();
    return true;
}

void Limiter::activate() {
    ramp_.jumpToTarget();
    SubCore::activate();
}

void Limiter::deactivate() {
    ramp_.jumpToTarget();
    SubCore::deactivate();
}

void Limiter::process(const float* const* inputs, float* const* outputs, int frames) {
    if (!sideChain_) return SubCore::process(inputs, outputs, frames);
    for (int frame = 0; frame < frames; ++frame) {
        const StereoFrame out =
            limit(sanitised({inputs[0][frame], inputs[1][frame]}), sanitised({inputs[2][frame], inputs[3][frame]}));
        outputs[0][frame] = out.left;
        outputs[1][frame] = out.right;
    }
}

void Limiter::applyParameter(Param param, float value) {
    const float gainOffset = (1 - value) * gainRangeInTableEntries;
    switch (param) {
    case Param::InputGain: ramp_.request(Lane::InputGain, gainAtTablePosition(gainTableUnity + gainOffset)); break;
    case Param::OutputGain: ramp_.request(Lane::OutputGain, gainAtTablePosition(gainTableUnity - gainOffset)); break;
    case Param::Release:
        releaseSeconds_ = std::max(longestReleaseSeconds * value, shortestReleaseSeconds);
        updateFollowers();
        break;
    case Param::SideChain:
        sideChain_ = value > 0.5f;
        store(param, sideChain_);
        break;
    case Param::PeakMode:
        store(param, value >= 0.5f);
        updateFollowers();
        break;
    case Param::Count: break;
    }
    if (inactive()) ramp_.jumpToTarget();
}

void Limiter::updateFollowers() {
    const bool peakMode = stored(Param::PeakMode) != 0;
    envelopeCoefs_ = {1 - envelopeFallPerSecond / sampleRate_, 1 - envelopeRisePerSecond / sampleRate_};
    holdCoefs_ = {1 - 1 / (sampleRate_ * releaseSeconds_), peakMode ? 0 : 1 - holdRisePerSecond / sampleRate_};
}

} // namespace QV::DSP
