/*
 * Works out the delay times of the groups and hands them to their networks. A time parameter
 * becomes milliseconds in the group's time lane, by scaling in the free mode and through
 * NoteValues in the others. From the lane it reaches updateGroupTimes by one of two ways: directly
 * from the requested value, or through the glides that glideTimes moves on. isTimeSmoothed chooses
 * between them, which is why setTime and applyTempo update the lines themselves only when it
 * answers false.
 */
#include "dsp/delay/FXFDelay.h"

#include "dsp/delay/NoteValues.h"

#include <algorithm>
#include <utility>

namespace QV::DSP {

// For a note mode the parameter must be stored before this call, because applyNote reads the
// stored value and not the argument.
void FXFDelay::setTime(Group& group, float value) {
    if (group.timeMode == TimeMode::Free)
        setLane(group.time, value * longestFreeDelayMs);
    else
        applyNote(group);
    if (!isTimeSmoothed()) updateGroupTimes(group);
}

/// Carries the time over into the new mode: as milliseconds to and from the free mode, else as the same note.
void FXFDelay::setTimeMode(Group& group, TimeMode mode) {
    const TimeMode oldMode = std::exchange(group.timeMode, mode);
    if (mode != oldMode) {
        float& value = stored(group.timeParam);
        const float oldMs = smoothedParams_.requested(group.time);
        if (mode == TimeMode::Free) {
            value = oldMs / longestFreeDelayMs;
            smoothedParams_.setNow(group.time, std::min(oldMs, longestFreeDelayMs));
        } else {
            const NoteValues notes(mode, tempo_);
            const int note =
                oldMode == TimeMode::Free ? notes.nearest(oldMs) : notes.fitting(NoteValues::noteAt(value));
            // The parameter moves to the chosen note's own position, so that a later applyNote
            // reads the same note from it.
            value = NoteValues::centreOf(note);
            smoothedParams_.setNow(group.time, static_cast<float>(notes.timeMs(note)));
        }
        updateGroupTimes(group);
    }
    forEachLine([=](DelayLine& line) { line.setShortCrossfade(mode != TimeMode::Free); });
}

/// A note that is too long at this tempo is lowered, and its parameter with it.
void FXFDelay::applyNote(Group& group) {
    const NoteValues notes(group.timeMode, tempo_);
    float& value = stored(group.timeParam);
    const int note = notes.fitting(NoteValues::noteAt(value));
    // The lowered note replaces the stored one, so a faster tempo later on does not bring the
    // longer note back.
    value = NoteValues::valueWithin(note, value);
    smoothedParams_.setNow(group.time, static_cast<float>(notes.timeMs(note)));
}

void FXFDelay::setTempo(double bpm) {
    if (!isUsableTempo(bpm)) return;
    // Kept even while FollowHostTempo is off, so that applyTempo finds the latest host tempo once
    // it is turned on.
    hostTempo_ = bpm;
    applyTempo();
}

void FXFDelay::applyTempo() {
    tempo_ = isOn(DelayParam::FollowHostTempo) ? hostTempo_ : internalTempo_;
    for (Group* group : groups()) {
        if (group->timeMode == TimeMode::Free) continue;
        applyNote(*group);
        if (!isTimeSmoothed()) updateGroupTimes(*group);
    }
    effects_.forEach([this](auto& core) {
        if (core.wantsTempo()) core.setTempo(tempo_);
    });
    forEachChain([this](ModulationChain& chain) { chain.setTempo(tempo_); });
}

/// Whether the lines follow the time glides rather than the parameters.
bool FXFDelay::isTimeSmoothed() const {
    const bool followsPitchShifter = modulationMode_ == ModulationMode::Pitch && latencyCompensation_;
    return !copyingParameters_ && (!hasCleanLines(style_) || followsPitchShifter);
}

Compensation FXFDelay::compensation() const {
    const bool shifting = modulationMode_ == ModulationMode::Pitch || modulationMode_ == ModulationMode::MicroShift;
    if (!shifting || !latencyCompensation_) return Compensation::None;
    const bool inLoop = runsInLoop(ModulationMode::Pitch) || runsInLoop(ModulationMode::MicroShift);
    return inLoop ? Compensation::AllLines : Compensation::FirstEcho;
}

// The reader decides which times come out: the lanes' present values serve as targets for the
// glides, their requested values serve lines that are set directly.
template <typename ReadLane>
GroupTimes FXFDelay::timesOf(const Group& group, ReadLane read) const {
    double firstLatencyMs = 0;
    double secondLatencyMs = 0;
    // A shifter outside the loops delays each echo once, so shortening the first time is enough.
    // Inside the loops, each of the two chains has a latency of its own to take off.
    if (compensation() == Compensation::FirstEcho) {
        firstLatencyMs = effects_.pitchShifter.latencyMs();
    } else if (compensation() == Compensation::AllLines) {
        firstLatencyMs = group.network.firstChain().latencyMs();
        secondLatencyMs = group.network.secondChain().latencyMs();
    }
    const double timeMs = read(group.time);
    // A latency longer than the time gives 0 and not a negative delay: with 30 ms of latency, 100
    // ms become 70 ms and 20 ms become 0.
    return {.timeMs = timeMs,
            .offset = read(group.offset),
            .asymmetry = read(group.asymmetry),
            .spread = &group == &single_ ? read(Lane::StereoSpread) : 0,
            .firstCompensatedMs = std::max(timeMs - firstLatencyMs, 0.0),
            .secondCompensatedMs = std::max(timeMs - secondLatencyMs, 0.0)};
}

void FXFDelay::aimTimeGlides(Group& group) {
    group.network.timeGlides().setTargets(timesOf(group, [this](Lane lane) { return smoothedParams_[lane]; }));
}

/// One sample of a group's glides; answers whether they need the next one too.
bool FXFDelay::glideTimes(Group& group) {
    aimTimeGlides(group);
    const bool moved = group.network.timeGlides().step();
    // The glides step even when the lines do not follow them, so their values are current when
    // isTimeSmoothed begins to answer true.
    if (moved && isTimeSmoothed()) updateGroupTimes(group);
    // The latency is read afresh with each new aim. While it is compensated the group counts as
    // moving, or processBlock would stop calling advanceControls and the times would no longer
    // follow it.
    return moved || compensation() != Compensation::None;
}

void FXFDelay::updateGroupTimes(Group& group) {
    GroupTimes times = isTimeSmoothed() ? group.network.timeGlides().values()
                                        : timesOf(group, [this](Lane lane) { return smoothedParams_.requested(lane); });
    // timesOf leaves the routing out of account, so the spread is dropped here, for glided and
    // direct times alike.
    if (isPingPong(routing_)) times.spread = 0;
    group.network.setTimes(times, compensation());
    // Has to come after setTimes, since the cutoff derives from the delays that the lines now
    // have.
    if (style_ == DelayStyle::Vintage) tuneOutputFilter();
}

void FXFDelay::updateAllTimes() {
    for (Group* group : groups())
        updateGroupTimes(*group);
}

/// Vintage takes off the images of its reduced rate, which fall with the heads' speed.
void FXFDelay::tuneOutputFilter() {
    const DelayLine& line = single_.network.preLine();
    StereoDelay delay = line.delaySamples();
    if (isDual(routing_)) {
        const StereoDelay first = group1_.network.preLine().delaySamples();
        const StereoDelay second = group2_.network.preLine().delaySamples();
        // Both groups pass through one output filter, so each side is tuned for its longer delay,
        // which gives the lower cutoff.
        delay = {std::max(first.left, second.left), std::max(first.right, second.right)};
    }
    const auto cutoffFor = [&line](double delaySamples) {
        // A head speed of 4800 over 24000 samples gives 0.2. Delays below one sample count as one,
        // which also rules out a division by zero.
        const double cellsPerSample = line.tape().nextHeadSpeed() / std::max(delaySamples, 1.0);
        return static_cast<float>(std::clamp(cellsPerSample, 0.05, 0.8)) * line.tape().quality().outputCutoffFactor;
    };
    outputFilter_.setFrequencyFraction(lanesOf({cutoffFor(delay.left), cutoffFor(delay.right)}));
}

} // namespace QV::DSP
