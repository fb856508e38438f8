/*
 * Passes the engine's smoothed values on to the units that take them by setter calls: modulation
 * chains, effects, delay lines and loop gains. A value enters through setLane, which either
 * requests a ramp or lands it at once, and updateLane then pushes it out. Lines and chains are
 * updated in all three groups, in use or not. The slow ramps and the diffusion amount live outside
 * smoothedParams_ and so have update methods of their own.
 */
#include "dsp/delay/FXFDelay.h"

namespace QV::DSP {

void FXFDelay::setLane(Lane lane, float value) {
    // While active the value is only requested, and updateMovingLanes hands it on as the lane
    // moves.
    if (!inactive_) return smoothedParams_.request(lane, value);
    // The lane has to hold the new value before updateLane runs, because updateLane reads it back
    // from there.
    smoothedParams_.setNow(lane, value);
    updateLane(lane);
}

void FXFDelay::setLanePair(Lane first, StereoFrame values) {
    setLane(first, values.left);
    // The right value goes to the next lane in the enum, so the two lanes of a pair must stay
    // adjacent, left first.
    setLane(static_cast<Lane>(static_cast<int>(first) + 1), values.right);
}

void FXFDelay::updateMovingLanes() {
    for (std::size_t i = 0; i < laneCount; ++i)
        if (smoothedParams_.isMoving(Lane(i))) updateLane(Lane(i));
}

/// Hands a lane's value to the units that depend on it. The signal path reads the remaining lanes itself.
void FXFDelay::updateLane(Lane lane) {
    const float value = smoothedParams_[lane];
    // The styles share one line modulation, so a rate lane of a style that is not in force is
    // ignored here. restoreLineModulationRate fetches its value later.
    const auto setRateInStyle = [&](DelayStyle style) {
        if (style_ == style) setLineModulationRate(value);
    };

    switch (lane) {
    case Lane::LowCut: return forEachChain([=](ModulationChain& chain) { chain.setHighPass(value); });
    case Lane::HighCut: return forEachChain([=](ModulationChain& chain) { chain.setShelf(value); });
    case Lane::Feedback:
    case Lane::Group1Feedback:
    case Lane::Group2Feedback: return updateLoopGains();
    case Lane::FrequencyShiftMix: return setOnEffects(FreqShifterParam::Mix, value);
    case Lane::FrequencyShift: return setOnEffects(FreqShifterParam::Shift, value);
    case Lane::ShiftDirectionLeft: return setOnEffects(FreqShifterParam::DirectionLeft, value);
    case Lane::ShiftDirectionRight: return setOnEffects(FreqShifterParam::DirectionRight, value);
    case Lane::FilterDepth: return setOnEffects(ModulatedFilterParam::Depth, value);
    case Lane::FilterResonance: return setOnEffects(ModulatedFilterParam::Resonance, value);
    case Lane::FilterStereoPhase: return setOnEffects(ModulatedFilterParam::StereoPhase, value);
    case Lane::FilterCutoff: return setOnEffects(ModulatedFilterParam::Cutoff, value);
    case Lane::ModernModHz: return setRateInStyle(DelayStyle::Modern);
    case Lane::TapeModHz: return setRateInStyle(DelayStyle::Tape);
    case Lane::VintageModHz: return setRateInStyle(DelayStyle::Vintage);
    case Lane::TapeModDepth: return setLineModulationDepth(VoiceKind::Tape, value);
    // The cube gives finer control of small depths: a lane at 0.5 makes a depth of 0.125.
    case Lane::BucketModDepth: return setLineModulationDepth(VoiceKind::Bucket, value * value * value);
    case Lane::VintageModDepth: return setLineModulationDepth(VoiceKind::Vintage, value);
    case Lane::BucketAmount: return forEachLine([=](DelayLine& line) { line.tape().setBucketAmount(value); });
    case Lane::BucketDrive: return forEachLine([=](DelayLine& line) { line.tape().setBucketDrive(value); });
    case Lane::DiffusionModulation: return setOnDiffusers(DiffuserParam::Modulation, value);
    default: return;
    }
}

void FXFDelay::updateSlowLane(SlowLane lane) {
    if (lane == SlowLane::DiffusionSize)
        setOnDiffusers(DiffuserParam::Size, longRamp_[lane]);
    else
        setLineModulationDepth(VoiceKind::Clean, longRamp_[lane]);
}

void FXFDelay::updateDiffusionAmount() {
    setOnDiffusers(DiffuserParam::Diffusion, diffusionAmount_[0]);
}

void FXFDelay::updateLoopGains() {
    const float feedback = smoothedParams_[Lane::Feedback];
    single_.network.setFeedback(feedback, isPingPong(routing_));

    // Without separate feedback, both groups take the shared feedback, weighted by the balance.
    // The balance and the switch are read from storage and have no lanes, so they step where the
    // feedback ramps.
    const StereoFrame dual = isOn(DelayParam::SeparateFeedback)
                                 ? lanePair(Lane::Group1Feedback, Lane::Group2Feedback)
                                 : feedback * blend(stored(DelayParam::GroupFeedbackBalance));
    group1_.network.setFeedback(dual.left, false);
    group2_.network.setFeedback(dual.right, false);
}

void FXFDelay::setLineModulationDepth(VoiceKind kind, float depth) {
    forEachLine([=](DelayLine& line) { line.setModulationDepth(kind, depth); });
}

void FXFDelay::setLineModulationRate(float hz) {
    // Both the style and the internal rate are read at the time of the call, so they must be up to
    // date before it.
    if (hasCleanLines(style_))
        lineModulation_.setSineRate(hz, internalRate_.rate());
    else
        lineModulation_.setTriangleRate(hz, internalRate_.rate());
}

/// Diffusion leaves the modulation to the diffusers, and Bucket has its wow and flutter.
void FXFDelay::restoreLineModulationRate() {
    switch (style_) {
    // Takes the ramp's target, not its present value. If the lane is still moving, updateLane sets
    // the rate again from there.
    case DelayStyle::Modern: return setLineModulationRate(smoothedParams_.requested(Lane::ModernModHz));
    case DelayStyle::Tape: return setLineModulationRate(smoothedParams_.requested(Lane::TapeModHz));
    case DelayStyle::Vintage: return setLineModulationRate(smoothedParams_.requested(Lane::VintageModHz));
    default: return setLineModulationRate(0);
    }
}

} // namespace QV::DSP
