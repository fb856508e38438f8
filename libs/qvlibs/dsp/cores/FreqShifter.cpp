/*
 * Splits the input into two parts in quadrature and multiplies them by the cosine and sine of one
 * oscillator. Their sum is the signal shifted up and their difference the one shifted down, which
 * each side blends by its own direction before the dry mix.
 */
#include "dsp/cores/FreqShifter.h"

namespace QV::DSP {

bool FreqShifter::prepare(float sampleRate, int) {
    sampleRate_ = sampleRate;
    pair_.prepare(sampleRate);
    updateShift();
    reset();
    return true;
}

void FreqShifter::reset() {
    pair_.reset();
    oscillator_.restart();
}

void FreqShifter::applyParameter(Param param, float) {
    if (param == Param::Shift) updateShift();
}

void FreqShifter::updateShift() {
    constexpr float middleHz = 10;
    constexpr float highestHz = 1000;
    const float value = stored(Param::Shift);
    // The halves meet at 10 Hz: 0.25 gives 5 Hz, 0.5 gives 10 Hz and 0.75 gives 0.5 * 990 + 10 =
    // 505 Hz.
    const float shiftHz = value < 0.5f ? 2 * middleHz * value : (value - 0.5f) * 2 * (highestHz - middleHz) + middleHz;
    oscillator_.setFrequency(shiftHz, sampleRate_);
}

StereoFrame FreqShifter::processFrame(StereoFrame in) {
    const auto [leading, lagging] = pair_.process(in);
    oscillator_.advance();
    const StereoFrame inPhase = lagging * oscillator_.cosine();
    const StereoFrame quadrature = leading * oscillator_.sine();
    const StereoFrame up = inPhase + quadrature;
    const StereoFrame down = inPhase - quadrature;
    const StereoFrame wet{crossfade(up.left, down.left, stored(Param::DirectionLeft)),
                          crossfade(up.right, down.right, stored(Param::DirectionRight))};
    return crossfade(in, wet, stored(Param::Mix));
}

} // namespace QV::DSP
