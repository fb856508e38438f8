#include "dsp/cores/StonedPhaser.h"

#include "dsp/HotPath.h"

namespace QV::DSP {
namespace {

constexpr float rampSeconds = 0.030000001f;
constexpr float maxFeedback = 0.85f;

float sweepScale(float value) {
    return std::pow(5.0f, 2 * value - 1);
}

/// A triangle with rounded corners: -1 at phase 0, 1 at both ends. A phase may lie a little outside -1..1.
template <typename Lanes>
Lanes sweepShape(Lanes phases) {
    phases = phases >= 1 ? phases - 2 : phases;
    phases = phases < -1 ? phases + 2 : phases;
    const Lanes sign = phases >= 0 ? -1.0f : 1.0f;
    const Lanes y = 2 * phases + sign;
    const Lanes root = (0.026417583f * y - 0.29626507f) * y + 1.6612607f;
    return (root * root - 2.9360311f) * sign;
}

/// Close to 32^exponent between -1 and 1.
template <typename Lanes>
Lanes powerOf32(Lanes exponent) {
    const Lanes root = ((0.1097045f * exponent + 0.37984833f) * exponent + 0.8768084f) * exponent + 1.0119737f;
    const Lanes square = root * root;
    return square * square + 0.0042635705f;
}

/// The stages' warps for a sweep of `exponents` around `centreHz`.
template <typename Lanes>
Lanes warpsOf(Lanes exponents, float centreHz, float radiansPerHz) {
    // Only a very low sample rate gets here; beyond it the tuning would leap so fast that the stages blow up.
    constexpr float maxAngle = std::numbers::pi_v<float>;
    const Lanes angles = powerOf32(exponents) * centreHz * radiansPerHz;
    return BasicStateVariableFilter<Lanes, Lanes>::tangent(angles < maxAngle ? angles : maxAngle);
}

} // namespace

bool StonedPhaser::init() {
    dropPlan();
    ramp_.clear();
    lfo_.setSmoothCorrection(true);
    lowScale_ = highScale_ = sweepScale(0);
    range_ = colorRange;
    return true;
}

bool StonedPhaser::prepare(float sampleRate, int blockSize) {
    dropPlan();
    sampleRate_ = sampleRate;
    radiansPerHz_ = std::numbers::pi_v<float> / sampleRate;
    warpsAhead_ = false;
    ramp_.prepare(sampleRate, blockSize, rampSeconds);
    lfo_.setSampleRate(sampleRate);
    design();
    return true;
}

void StonedPhaser::activate() {
    dropPlan();
    applyStructure();
    ramp_.jumpToTarget();
    SubCore::activate();
}

void StonedPhaser::reset() {
    dropPlan();
    exponents_ = Float4{};
    warpsAhead_ = false;
    lastWet_ = {};
    network_.reset();
    stages_.reset();
}

void StonedPhaser::controlTick() {
    // A tick that starts or ends a ramp moves the sweep.
    if (ramp_.isStartRequested() || ramp_.isRamping()) dropPlan();
    ramp_.tick();
    if (pendingChange_ && (ramp_.hasLanded() || inactive())) applyStructure();
}

void StonedPhaser::setTempo(double bpm) {
    // Free, the LFO's pace does not depend on the tempo.
    if (lfo_.isSync()) dropPlan();
    lfo_.setTempo(bpm);
    lfoAhead_.setTempo(bpm);
}

void StonedPhaser::setSongPosition(double quarterNotes, bool playing) {
    // Only a synced LFO that plays follows the song.
    if (!lfo_.isSync() || !playing) return;
    dropPlan();
    lfo_.setSongPosition(quarterNotes, playing);
}

void StonedPhaser::applyParameter(Param param, float value) {
    dropPlan();
    switch (param) {
    case Param::Color:
        store(param, value > 0.5f);
        range_ = value > 0.5f ? colorRange : plainRange;
        requestStructure();
        requestSweep();
        break;
    case Param::FeedbackInvert:
    case Param::FeedbackAmount:
    case Param::Stages: requestStructure(); break;
    case Param::Sync: lfo_.setSync(value > 0.5f); break;
    case Param::Rate: lfo_.setValue(value); break;
    case Param::SweepLow:
    case Param::SweepHigh:
        (param == Param::SweepLow ? lowScale_ : highScale_) = sweepScale(value);
        requestSweep();
        break;
    case Param::StereoSpread: ramp_.request(Lane::Spread, value - 0.5f); break;
    case Param::Mix:
        if (!pendingChange_) requestMix();
        break;
    case Param::RateIndicator:
    case Param::Count: break;
    }
    if (inactive()) ramp_.jumpToTarget();
}

float StonedPhaser::readParameter(Param param) const {
    if (param == Param::Rate) return static_cast<float>(lfo_.value());
    if (param == Param::RateIndicator) {
        const double phase = used_ > 0 ? runPhases_[used_ - 1] : lfo_.outputPhase();
        return inactive() ? 0 : static_cast<float>(std::abs(phase));
    }
    return stored(param);
}

void StonedPhaser::requestSweep() {
    constexpr float narrowest = 0.001f;
    constexpr float reciprocalLog32 = 0.28853902f;
    const float lowHz = lowScale_ * range_.lowHz;
    const float highHz = highScale_ * range_.highHz;
    const float centreHz = std::sqrt(lowHz * highHz);
    const bool sweeps = std::abs(lowHz - highHz) / centreHz > narrowest;
    ramp_.request(Lane::CentreHz, centreHz);
    ramp_.request(Lane::Width, sweeps ? reciprocalLog32 * std::log(std::sqrt(highHz / lowHz)) : 0);
}

/// Feedback makes the wet signal quieter between its peaks, so the middle of the knob moves towards it.
void StonedPhaser::requestMix() {
    const float mix = stored(Param::Mix);
    const float midpoint = (std::abs(structure_.feedback) + 1) * 0.5f;
    ramp_.request(Lane::Mix, mix >= 0.5f ? (2 * mix - 1) * (1 - midpoint) + midpoint : 2 * mix * midpoint);
}

void StonedPhaser::requestStructure() {
    const float sign = stored(Param::FeedbackInvert) > 0.5f ? -1 : 1;
    const float feedback = stored(Param::FeedbackAmount) * stored(Param::Color) * sign;
    const Structure wanted{static_cast<int>(PhaserStages::maxStages * stored(Param::Stages)),
                           std::clamp(feedback, -maxFeedback, maxFeedback)};
    if (wanted == nextStructure_) return;

    nextStructure_ = wanted;
    if (inactive()) return applyStructure();
    pendingChange_ = true;
    ramp_.request(Lane::Mix, 0);
}

void StonedPhaser::applyStructure() {
    structure_ = nextStructure_;
    pendingChange_ = false;
    requestMix();
    design();
}

void StonedPhaser::design() {
    stages_.design(structure_.stages, structure_.feedback);
    network_.design(structure_.feedback, sampleRate_);
}

/// The stages' warps for the sweep in `exponents_`, around `centreHz`.
Float4 StonedPhaser::warpsFor(float centreHz) const {
    return warpsOf(exponents_, centreHz, radiansPerHz_);
}

/// Moves the LFO on, to the sweep that the next sample hears.
void StonedPhaser::sweep() {
    const float spread = ramp_[Lane::Spread];
    exponents_ = sweepShape(static_cast<float>(lfo_.advance()) + Float4{-spread, spread}) * ramp_[Lane::Width];
}

/// A sample takes the warps of the sweep that the sample before it has left, so a run's first warps come from
/// `exponents_` and each later one from the exponents of the sample before.
VANTREL_HOT_PATH void StonedPhaser::planAhead() {
    constexpr std::size_t lanes = laneCountOf<Float8>;
    const float spread = ramp_[Lane::Spread];
    const float width = ramp_[Lane::Width];
    const float centreHz = ramp_[Lane::CentreHz];

    lfoAhead_ = lfo_;
    std::size_t frame = 0;
    lfoAhead_.advance(runLength, [&](double phase) { runPhases_[frame++] = phase; });
    for (frame = 0; frame < runLength; ++frame) {
        const auto phase = static_cast<float>(runPhases_[frame]);
        runExponents_[2 * frame] = phase + -spread;
        runExponents_[2 * frame + 1] = phase + spread;
    }
    // The exponents that each sample's warps come from lie one sample, two lanes, behind its own: shifted in
    // registers, since a load across the pieces of a copy just stored would wait for them all.
    Float8 before{0, 0, 0, 0, 0, 0, exponents_[0], exponents_[1]};
    for (std::size_t first = 0; first < runExponents_.size(); first += lanes) {
        const Float8 after = sweepShape(load<Float8>(&runExponents_[first])) * width;
        DSP::store(&runExponents_[first], after);
        const Float8 heard = __builtin_shufflevector(before, after, 6, 7, 8, 9, 10, 11, 12, 13);
        DSP::store(&runWarps_[first], warpsOf(heard, centreHz, radiansPerHz_));
        before = after;
    }

    planned_ = runLength;
    used_ = 0;
    warpsAhead_ = false;
}

/// Takes the LFO and the sweep to the end of a run that has been used up.
void StonedPhaser::closePlan() {
    lfo_ = lfoAhead_;
    exponents_ = Float4{runExponents_[2 * planned_ - 2], runExponents_[2 * planned_ - 1]};
    planned_ = used_ = 0;
}

/// Takes the LFO and the sweep to the present sample, and throws the rest of the run away.
void StonedPhaser::dropPlan() {
    if (planned_ == 0) return;
    for (std::size_t frame = 0; frame < used_; ++frame)
        lfo_.advance();
    if (used_ > 0) exponents_ = Float4{runExponents_[2 * used_ - 2], runExponents_[2 * used_ - 1]};
    planned_ = used_ = 0;
    warpsAhead_ = false;
}

VANTREL_HOT_PATH StereoFrame StonedPhaser::processFrame(StereoFrame in) {
    ramp_.advance();
    if (used_ == planned_) {
        if (planned_ > 0) closePlan();
        if (!ramp_.isRamping()) planAhead();
    }

    Double2 warp;
    if (planned_ > 0) {
        const std::size_t frame = used_++;
        warp = Double2{runWarps_[2 * frame], runWarps_[2 * frame + 1]};
    } else {
        const float centreHz = ramp_[Lane::CentreHz];
        const Float4 warps = warpsAhead_ && nextCentreHz_ == centreHz ? nextWarps_ : warpsFor(centreHz);
        warp = Double2{warps[0], warps[1]};

        // The next sample's warps do not wait for the signal, so that work overlaps this sample's.
        sweep();
        nextCentreHz_ = ramp_.next(Lane::CentreHz);
        nextWarps_ = warpsFor(nextCentreHz_);
        warpsAhead_ = true;
    }

    const StereoFrame driven = network_.process(in, lastWet_);
    const Double2 wet = stages_.process(Double2{driven.left, driven.right}, warp);
    lastWet_ = {static_cast<float>(wet[0]), static_cast<float>(wet[1])};
    return crossfade(in, lastWet_, ramp_[Lane::Mix]);
}

VANTREL_HOT_PATH void StonedPhaser::processRun(std::span<StereoFrame> frames) {
    while (!frames.empty()) {
        // A ramp moves the sweep's range from frame to frame, and no control tick comes within a run.
        if (ramp_.isRamping()) {
            for (StereoFrame& frame : frames)
                frame = processFrame(frame);
            return;
        }
        if (used_ == planned_) {
            if (planned_ > 0) closePlan();
            planAhead();
        }
        const std::size_t count = std::min(frames.size(), planned_ - used_);
        processPlanned(frames.first(count));
        frames = frames.subspan(count);
    }
}

/// The frames that are left of the plan, with the input network's state and the last wet sample held where the
/// frames' own stores cannot reach them.
[[gnu::always_inline]] inline void StonedPhaser::processPlanned(std::span<StereoFrame> frames) {
    const float mix = ramp_[Lane::Mix];
    PhaserInputNetwork network = network_;
    StereoFrame lastWet = lastWet_;
    for (StereoFrame& in : frames) {
        const std::size_t frame = used_++;
        const StereoFrame driven = network.process(in, lastWet);
        const Double2 wet = stages_.process(Double2{driven.left, driven.right},
                                            Double2{runWarps_[2 * frame], runWarps_[2 * frame + 1]});
        lastWet = {static_cast<float>(wet[0]), static_cast<float>(wet[1])};
        in = crossfade(in, lastWet, mix);
    }
    lastWet_ = lastWet;
    network_ = network;
}

} // namespace QV::DSP
