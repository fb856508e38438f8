/*
 * Shifts the pitch of two voices, left through one and right through the other, by replaying their
 * written input in grains, two to a voice. Parameter changes arrive through `applyParameter`,
 * which sends gains and shapes to a ramp and works out grain lengths and decays in `timing_` and
 * the detector. Each frame then advances the ramp, writes the input, measures transients, renews
 * ended grains and reads the wet signal. `prepare` must come first, since the timing depends on
 * the sample rate.
 */
#include "dsp/cores/PitchShifter.h"

#include "dsp/tables/NoiseTable.h"

namespace QV::DSP {
namespace {

using Param = PitchShifterParam;

constexpr float rampSeconds = 0.040000003f;
constexpr float minGrainSeconds = 0.010000001f;
constexpr float maxGrainSeconds = 0.5f;
// Room for one semitone knob at its end plus one cents knob at its end: 12 + 1.
constexpr float semitoneLimit = 13;
constexpr float longestDecaySeconds = 5;

struct CharacterSetting {
    Param param;
    std::array<float, 3> values;
};

constexpr std::array<CharacterSetting, 11> characters{{
    {Param::GrainSize, {0.47f, 0.47f, 0.25f}},
    {Param::PitchScaling, {0.9f, 0.9f, 1}},
    {Param::FadeSpan, {0.06f, 0.06f, 1}},
    {Param::WindowShape, {0.5f, 0.5f, 1}},
    {Param::JitterFloor, {0.01f, 0, 0}},
    {Param::JitterBase, {0.07f, 0, 0.02f}},
    {Param::JitterDepth, {0.72f, 0, 0.66f}},
    {Param::Jitter, {0.1f, 0, 0.5f}},
    {Param::PeakDecay, {0.11f, 0, 0.06f}},
    {Param::TransientRelease, {0.5f, 0, 0.03f}},
    {Param::TransientAmount, {0.16f, 0, 1}},
}};

/// The factor per sample that falls by 60 dB in the knob's time.
float decayFactor(float value, float sampleRate) {
    // At 48 kHz a value of 0.5 means 2.5 s, so the factor is the 120000th root of 0.001. Zero is
    // caught first because it would divide by zero.
    return value > 0 ? std::pow(0.001f, 1 / (value * longestDecaySeconds * sampleRate)) : 0;
}

/// The first of a voice's grains that has ended. The other, if it has too, follows with the next sample.
std::optional<std::size_t> endedGrain(const GrainVoice& voice) {
    if (voice.grain(0).hasEnded()) return 0;
    if (voice.grain(1).hasEnded()) return 1;
    return std::nullopt;
}

} // namespace

bool PitchShifter::init() {
    ramp_.clear();
    return true;
}

bool PitchShifter::prepare(float sampleRate, int blockSize) {
    sampleRate_ = sampleRate;
    ramp_.prepare(sampleRate, blockSize, rampSeconds);
    voiceA_.prepare(sampleRate);
    voiceB_.prepare(sampleRate);
    detector_.setUp(sampleRate);
    // Lengths and decays are counted in samples, so those from the former rate are worked out
    // anew.
    updateTiming();
    if (inactive()) ramp_.jumpToRequested();
    return true;
}

void PitchShifter::activate() {
    ramp_.jumpToRequested();
    SubCore::activate();
}

void PitchShifter::reset() {
    alignment_ = {};
    detector_.setUp(sampleRate_);
    voiceA_.reset(timing_);
    voiceB_.reset(timing_);
}

void PitchShifter::applyParameter(Param param, float value) {
    const auto index = static_cast<std::size_t>(param);
    switch (param) {
    case Param::Semitones:
    case Param::SemitonesA:
    case Param::SemitonesB:
        pitchSettings_[index] = 24 * value - 12;
        updatePitches();
        break;
    case Param::Cents:
    case Param::CentsA:
    case Param::CentsB:
        pitchSettings_[index] = 200 * value - 100;
        updatePitches();
        break;
    case Param::Mix: ramp_.request(Lane::Mix, value); break;
    case Param::FadeSpan: ramp_.request(Lane::FadeSpan, 1 - value * value * value * value); break;
    case Param::WindowShape:
        ramp_.request(Lane::WindowShape, value);
        updateVoiceGains();
        break;
    case Param::TransientAmount: ramp_.request(Lane::TransientAmount, value); break;
    case Param::Character: applyCharacter(value); break;
    default: updateTiming(); break;
    }
    if (inactive()) ramp_.jumpToRequested();
}

void PitchShifter::applyCharacter(float value) {
    // Each preset goes through `setParameter`, so it overwrites the stored knob value and takes
    // effect like a knob move. A value of 0.5 picks the middle column. `Character` must stay out
    // of the table, or this would call itself without end.
    for (const CharacterSetting& setting : characters)
        setParameter(setting.param, setting.values[thirdOf(value)]);
}

void PitchShifter::updatePitches() {
    // The names bind by position, so the first six parameters must keep this order.
    const auto [semitones, semitonesA, semitonesB, cents, centsA, centsB] = pitchSettings_;
    const float pitchA = std::clamp(semitones + semitonesA + (cents + centsA) * 0.01f, -semitoneLimit, semitoneLimit);
    const float pitchB = std::clamp(semitones + semitonesB + (cents + centsB) * 0.01f, -semitoneLimit, semitoneLimit);
    // Must come before `setPitch`, while the voices still hold their old pitches: alignment starts
    // only when differing pitches become equal.
    if (voiceA_.pitch() != voiceB_.pitch() && pitchA == pitchB) alignment_.begin();
    voiceA_.setPitch(pitchA);
    voiceB_.setPitch(pitchB);
    updateVoiceGains();
}

/// Unshifted, the two grains carry the same signal, and half sines then add up to 3 dB too much.
void PitchShifter::updateVoiceGains() {
    constexpr float halfSineLoss = 0.2928763f;
    // Shape 0.5 gives 0.707, or 3 dB less, while 0 and 1 give 1. It reads the requested shape, so
    // that request must be made first.
    const float unshifted = (std::abs(2 * ramp_.requested(Lane::WindowShape) - 1) - 1) * halfSineLoss + 1;
    ramp_.request(Lane::GainA, voiceA_.pitch() == 0 ? unshifted : 1);
    ramp_.request(Lane::GainB, voiceB_.pitch() == 0 ? unshifted : 1);
}

void PitchShifter::updateTiming() {
    const float size = stored(Param::GrainSize);
    timing_.minGrain = sampleRate_ * minGrainSeconds;
    timing_.maxGrain = sampleRate_ * maxGrainSeconds;
    // The square gives short grains more of the knob: at 48 kHz, 0.5 gives 23520 * 0.25 + 480 =
    // 6360 samples.
    timing_.grainBase = (timing_.maxGrain - timing_.minGrain) * size * size + timing_.minGrain;
    timing_.pitchScaling = stored(Param::PitchScaling);
    timing_.jitter = 0.5f * stored(Param::Jitter);
    detector_.setDecays(decayFactor(stored(Param::PeakDecay), sampleRate_),
                        decayFactor(stored(Param::TransientRelease), sampleRate_));
}

float PitchShifter::nextRandomFactor() {
    const auto draw = [this] { return noiseTable[std::exchange(noiseIndex_, (noiseIndex_ + 1) % noiseTableSize)]; };
    const float floor = stored(Param::JitterFloor);
    const float strength = (1 - floor) * draw() + floor;
    const float exponent = draw() > 0.5f ? -strength : strength;
    // With base, strength and depth at 1 the factor is 8 or 1/8; a depth of 0.5 pulls these to 4.5
    // and 0.5625, and 0 always gives 1.
    return (std::pow(7 * stored(Param::JitterBase) + 1, exponent) - 1) * stored(Param::JitterDepth) + 1;
}

void PitchShifter::scheduleGrains() {
    if (alignment_.isRunning()) {
        alignment_.watch(voiceA_, voiceB_);
    } else if (stored(Param::TransientAmount) > 0) {
        voiceA_.shortenFade(timing_);
        voiceB_.shortenFade(timing_);
    }

    if (const std::optional<std::size_t> index = endedGrain(voiceA_)) {
        // One draw serves all four grains, so that voices in step stay in step.
        if (*index == 0) timing_.randomFactor = nextRandomFactor();
        voiceA_.startAfter(*index, voiceA_.grain(1 - *index), timing_);
    }
    // Voice B follows A, so grains that end together share the factor just drawn.
    if (const std::optional<std::size_t> index = endedGrain(voiceB_)) {
        if (alignment_.isRunning())
            alignment_.renew(*index, voiceA_, voiceB_, timing_);
        else
            voiceB_.startAfter(*index, voiceB_.grain(1 - *index), timing_);
    }
}

StereoFrame PitchShifter::processFrame(StereoFrame in) {
    ramp_.advance();
    voiceA_.write(in.left);
    voiceB_.write(in.right);
    // Set before `scheduleGrains`, which hands it to the grains within `timing_`.
    timing_.transientFactor = 1 - ramp_[Lane::TransientAmount] * detector_.process(in);
    scheduleGrains();

    const float shape = ramp_[Lane::WindowShape];
    const float fadeSpan = ramp_[Lane::FadeSpan];
    const StereoFrame wet{voiceA_.read(shape, fadeSpan) * ramp_[Lane::GainA],
                          voiceB_.read(shape, fadeSpan) * ramp_[Lane::GainB]};
    return crossfade(in, wet, ramp_[Lane::Mix]);
}

} // namespace QV::DSP
