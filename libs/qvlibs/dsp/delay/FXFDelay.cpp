/*
 * Runs the life cycle and control-rate work of the delay: set-up, activation, ramps, parameter
 * copying and the length of the tail. Three groups, one for single use and two for dual, each tie
 * a time parameter and its lanes to a network, so that most steps can loop over them. `init`
 * prepares for a default rate, and `prepare` later adapts all parts to the real one. From then on
 * `controlTick` advances the ramps and passes on values that have landed, while `activate` and
 * `deactivate` bring ramps to their targets at once.
 */
#include "dsp/delay/FXFDelay.h"

#include <cmath>
#include <limits>

namespace QV::DSP {

// The single group and group 1 are given the same rings, group 2 has its own, and all three
// networks get the same line modulation.
FXFDelay::FXFDelay()
    : single_{.timeParam = DelayParam::Time,
              .time = Lane::TimeMs,
              .asymmetry = Lane::Asymmetry,
              .offset = Lane::Offset,
              .firstTap = Lane::FirstTap,
              .network{sharedRings_, lineModulation_}},
      group1_{.timeParam = DelayParam::Group1Time,
              .time = Lane::Group1TimeMs,
              .asymmetry = Lane::Group1Asymmetry,
              .offset = Lane::Group1Offset,
              .firstTap = Lane::Group1FirstTap,
              .network{sharedRings_, lineModulation_}},
      group2_{.timeParam = DelayParam::Group2Time,
              .time = Lane::Group2TimeMs,
              .asymmetry = Lane::Group2Asymmetry,
              .offset = Lane::Group2Offset,
              .firstTap = Lane::Group2FirstTap,
              .network{group2Rings_, lineModulation_}} {
    outputFilter_.setDamping(1.2f);
    outputFilter_.setFrequencyScale(2);
}

bool FXFDelay::init() {
    selectEffects();
    effects_.forEach([](auto& core) { core.init(); });
    for (Group* group : groups())
        group->network.init();
    hostTempo_ = internalTempo_ = tempo_ = initialTempo;
    smoothedParams_.clear();
    diffusionAmount_.clear();
    longRamp_.clear();

    // `prepare` returns early while `internalRate_` counts as prepared for the same rate and block
    // size. Releasing it first makes a repeated `init` go through the whole preparation.
    internalRate_.release();
    prepare(44100, 128);

    lineModulation_.restart();
    switchFades_.fadeIn();
    effects_.voicePhaser();
    for (Limiter* limiter : limiters())
        setDelayDefaults(*limiter);
    for (Group* group : groups())
        smoothedParams_.setNow(group->firstTap, 1);
    setParameter(DelayParam::InputTrim, 1);
    forEachLine([](DelayLine& line) { line.setLoopGainTarget(1); });
    return true;
}

void FXFDelay::release() {
    effects_.forEach([](auto& core) { core.release(); });
    for (Limiter* limiter : limiters())
        limiter->release();
    internalRate_.release();
}

bool FXFDelay::prepare(float sampleRate, int blockSize) {
    constexpr float rampSeconds = 0.020000001f;
    constexpr float longRampSeconds = 0.2f;

    // A rate that is NaN, infinite or not positive, or an empty block, is refused before anything
    // has changed.
    if (!std::isfinite(sampleRate) || sampleRate <= 0 || blockSize <= 0) return false;
    if (internalRate_.isPreparedFor(sampleRate, blockSize)) return true;
    internalRate_.prepare(sampleRate, blockSize);
    // The parts below run at the internal rate and block size, which need not be the caller's.
    const float rate = internalRate_.rate();
    const int block = internalRate_.blockSize();

    smoothedParams_.prepare(rate, block, rampSeconds);
    diffusionAmount_.prepare(rate, block, rampSeconds);
    longRamp_.prepare(rate, block, longRampSeconds);
    switchFades_.prepare(rate, block);
    restoreLineModulationRate();
    inputMeter_.prepare(rate);
    outputMeter_.prepare(rate);
    effects_.forEach([=](auto& core) { core.prepare(rate, block); });
    for (Group* group : groups())
        group->network.prepare(rate, block);
    // Fresh memory is slow to come by, and group 2 may never play: it takes its pages when it first needs them.
    for (StereoRing& ring : sharedRings_) {
        ring.left.commit();
        ring.right.commit();
    }
    ducker_.prepare(rate);
    outputLimiter_.prepare(rate, block);
    saturation_.prepare(rate);
    updateAllTimes();
    return true;
}

void FXFDelay::activate() {
    effects_.forEach([](auto& core) { core.activate(); });
    for (Limiter* limiter : limiters())
        limiter->activate();
    inactive_ = false;
    tailActive_ = true;

    for (Group* group : groups()) {
        if (!isInUse(*group)) continue;
        // The glides are aimed first and then settled, so that a group starts at its present delay
        // time instead of gliding there from an old one.
        aimTimeGlides(*group);
        group->network.timeGlides().settle();
        updateGroupTimes(*group);
    }
    // `applyAllAtOnce` leaves these two ramps alone, so they catch up here. Their values have to
    // be passed on by hand, as `controlTick` does so only when a ramp lands.
    diffusionAmount_.jumpToRequested();
    longRamp_.jumpToRequested();
    updateDiffusionAmount();
    updateSlowLane(SlowLane::DiffusionSize);
    updateSlowLane(SlowLane::ModernModDepth);
}

void FXFDelay::deactivate() {
    tailActive_ = false;
    tailHold_ = true;
    // The tail flags above are set on each call, but the effects and limiters are deactivated only
    // once until the next `activate`.
    if (inactive_) return;
    inactive_ = true;
    effects_.forEach([](auto& core) { core.deactivate(); });
    for (Limiter* limiter : limiters())
        limiter->deactivate();
    applyAllAtOnce();
}

void FXFDelay::reset() {
    effects_.forEach([](auto& core) { core.reset(); });
    for (Limiter* limiter : limiters())
        limiter->reset();
    saturation_.clear();
    outputFilter_.clearState();
    forEachLine([](DelayLine& line) { line.tape().resetStepHistory(); });
}

void FXFDelay::controlTick() {
    for (Group* group : groups())
        group->network.controlTick();
    effects_.forEach([](auto& core) { core.controlTick(); });
    outputLimiter_.controlTick();
    switchFades_.tick();

    // A ramp's last sample is only close to its target, and "off" is an exact value: follow the landing too.
    const LaneSet unsettled = unsettledLanes();
    smoothedParams_.tick();
    // A lane that was moving before the tick and stands still after it has just landed, and is
    // passed on here. One that still moves waits for a later tick.
    updateSettledLanes(unsettled);

    diffusionAmount_.tick();
    if (diffusionAmount_.hasLanded()) {
        diffusionUpdateCountdown_ = diffusionUpdateInterval;
        updateDiffusionAmount();
    }
    longRamp_.tick();
    if (longRamp_.hasLanded()) {
        updateSlowLane(SlowLane::DiffusionSize);
        updateSlowLane(SlowLane::ModernModDepth);
    }
}

bool FXFDelay::setNumInputs(int count) {
    inputChannelMode_ = count;
    return true;
}

bool FXFDelay::setNumOutputs(int count) {
    outputChannelMode_ = count;
    return true;
}

void FXFDelay::setSongPosition(double quarterNotes, bool playing) {
    effects_.forEach([=](auto& core) {
        if (core.wantsSongPosition()) core.setSongPosition(quarterNotes, playing);
    });
    forEachChain([=](ModulationChain& chain) { chain.setSongPosition(quarterNotes, playing); });
}

void FXFDelay::startTail() {
    tailActive_ = true;
    tailHold_ = false;
    // The length is taken from the feedback and delay time of this moment; `copyParameters` works
    // it out again when either of them changes.
    tailSamplesLeft_ = tailLength();
}

void FXFDelay::copyParameters(const IDSPCore4Drovenk& source) {
    // A source of another type makes this cast throw `std::bad_cast`, before any parameter is
    // touched.
    const auto& other = dynamic_cast<const FXFDelay&>(source);
    const auto copy = [&](DelayParam param) {
        // Equal values are skipped, so that copying an unchanged parameter sets off none of the
        // work in `setParameter`.
        if (stored(param) == other.stored(param)) return;
        setParameter(param, other.stored(param));
        if (param == DelayParam::Feedback || param == DelayParam::Time) tailSamplesLeft_ = tailLength();
    };

    copyingParameters_ = true;
    // Ids go up, so `Time` (10) is copied before `TimeMode` (13) and `InternalTempo` (43).
    for (std::uint32_t id = 0; id < delayParamCount; ++id)
        copy(static_cast<DelayParam>(id));
    // A new time mode or tempo has converted the times that were copied before it.
    for (const Group* group : groups())
        copy(group->timeParam);
    copyingParameters_ = false;
}

/// The diffusion ramps are left to `activate`.
void FXFDelay::applyAllAtOnce() {
    // This has to be noted before the jump: afterwards the lanes match their requests, and none
    // would be seen as needing an update.
    const LaneSet unsettled = unsettledLanes();
    smoothedParams_.jumpToRequested();
    updateSettledLanes(unsettled);
    switchFades_.jumpToRequested();
    saturation_.settle();
    for (Group* group : groups())
        group->network.timeGlides().settle();
}

FXFDelay::LaneSet FXFDelay::unsettledLanes() const {
    LaneSet lanes;
    // With no ramp running and none requested, the set stays empty and the scan of all lanes is
    // saved.
    if (!smoothedParams_.isRamping() && !smoothedParams_.isStartRequested()) return lanes;
    for (std::size_t i = 0; i < laneCount; ++i)
        lanes[i] = smoothedParams_.isMoving(Lane(i)) || smoothedParams_[Lane(i)] != smoothedParams_.requested(Lane(i));
    return lanes;
}

void FXFDelay::updateSettledLanes(const LaneSet& lanes) {
    if (lanes.none()) return;
    for (std::size_t i = 0; i < laneCount; ++i)
        if (lanes[i] && !smoothedParams_.isMoving(Lane(i))) updateLane(Lane(i));
}

/// Twice the time in which the loop decays by 100 dB, in samples at the internal rate.
std::uint64_t FXFDelay::tailLength() const {
    constexpr float slackMs = 25;
    constexpr float logOfMinus100Db = -11.512925f;

    const float loopGain = maxLoopGain * stored(DelayParam::Feedback);
    // At `maxLoopGain` of 1.2 this holds from a feedback of about 0.83. Such a loop never decays,
    // so the tail gets the largest count there is.
    if (loopGain >= 1) return std::numeric_limits<std::uint64_t>::max();
    const float period = std::max(smoothedParams_[Lane::TimeMs] + slackMs, 0.0f) * internalRate_.rate() * 0.001f;
    // Feedback 0.5 gives a loop gain of 0.6, which needs about 22.5 passes to fall by 100 dB. With
    // a delay of 500 ms a pass counts as 525 ms, so that is some 11.8 s, and 23.7 s once doubled.
    // Without feedback the logarithm would be infinite and the decay 0, so one pass is counted for
    // the single echo.
    const float decay = loopGain == 0 ? period : period * logOfMinus100Db / std::log(loopGain);
    return 2 * static_cast<std::uint64_t>(decay);
}

// Lets `init`, `release`, `activate`, `deactivate` and `reset` treat the output limiter and those
// inside the three networks alike.
std::array<Limiter*, 4> FXFDelay::limiters() {
    return {&outputLimiter_, &single_.network.limiter(), &group1_.network.limiter(), &group2_.network.limiter()};
}

} // namespace QV::DSP
