/*
 * Steers the sawtooth phase that the advance loops step. The rate sets the increment per sample,
 * the song position sets a target, and the phase either jumps there or leaves a pending correction
 * that is worked off one small step per sample.
 */
#include "dsp/modulation/LFOHelper.h"

#include "dsp/Values.h"

#include <algorithm>

namespace QV::DSP {
namespace {

constexpr double correctionStepsPerUnit = 5000;

/// Only an absurd tempo asks for more, and a sweep at audio rate blows the filters up for good.
constexpr double fastestHz = 50;

} // namespace

void LFOHelper::setSync(bool on) {
    // Turning sync on drops what is left of an older correction; turning it off lets one finish.
    if (!isSync()) correctionSteps_ = 0;
    SyncHelper::setSync(on);
}

void LFOHelper::rateChanged() {
    if (isSync()) cyclesPerBeat_ = rateHz() / beatsPerSecond();
    phaseIncrement_ = 2 * std::min(rateHz(), fastestHz) / sampleRate();
}

void LFOHelper::setSongPosition(double quarterNotes, bool playing) {
    constexpr double countInCycles = 100;
    const double cycles = quarterNotes * cyclesPerBeat_ + countInCycles;
    if (!isSync() || !playing || !std::isfinite(cycles)) return;

    double target = 2 * (cycles - std::floor(cycles));
    if (target > 1) target -= 2;
    if (smoothCorrection_) {
        pendingCorrection_ = target - phase_;
        // Takes the shorter way round: from -0.9 to 0.9 is 1.8, which becomes -0.2, or about 1000
        // steps.
        if (std::abs(pendingCorrection_) >= 1) pendingCorrection_ -= std::copysign(2, pendingCorrection_);
        correctionSteps_ = static_cast<int>(std::abs(pendingCorrection_) * correctionStepsPerUnit);
        if (correctionSteps_ > 0) return;
    }
    phase_ = target;
}

void LFOHelper::correct() {
    const bool isLast = --correctionSteps_ == 0;
    // The step count was rounded down, so the last step takes the whole remainder.
    const double step = isLast ? pendingCorrection_ : std::copysign(1 / correctionStepsPerUnit, pendingCorrection_);
    pendingCorrection_ -= step;
    phase_ += step;
    // An overshoot at the top is left to the wrap in `advance`.
    if (phase_ < -1) phase_ += 2;
}

/// All that `advance` reads.
bool LFOHelper::stepsLike(const LFOHelper& other) const {
    return sameBits(phase_, other.phase_) && sameBits(phaseIncrement_, other.phaseIncrement_) &&
           sameBits(phaseOffset_, other.phaseOffset_) && sameBits(pendingCorrection_, other.pendingCorrection_) &&
           correctionSteps_ == other.correctionSteps_;
}

/// In one go, however many cycles an absurd tempo has covered.
void LFOHelper::wrap() {
    phase_ = std::fmod(phase_, 2);
    if (phase_ >= 1) phase_ -= 2;
}

} // namespace QV::DSP
