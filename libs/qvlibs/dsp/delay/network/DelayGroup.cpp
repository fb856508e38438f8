/*
 * Turns a group's settings into targets for its three delay lines, its chains and its limiter,
 * while the audio itself runs through `process` in the header. The setters split one time, one
 * feedback and one level ratio over the lines so that the taps keep a common rhythm and decay.
 * Some setters read what others have stored: `setTimes` retunes the wow only in the Bucket style,
 * and `setFeedback` depends on `reduced_`.
 */
#include "dsp/delay/network/DelayGroup.h"

#include "dsp/delay/DelayParam.h"
#include "dsp/delay/NoteValues.h"
#include "dsp/tables/DbToGain.h"

#include <algorithm>

namespace QV::DSP {

namespace {

/// The longest time with full asymmetry and offset fits.
constexpr double lineRangeMs = 5500;
constexpr double spreadRangeMs = 50;
constexpr double offsetRangeMs = 250;

} // namespace

void setDelayDefaults(Limiter& limiter) {
    limiter.setParameter(LimiterParam::InputGain, 1);
    limiter.setParameter(LimiterParam::Release, 0.5f);
    limiter.setParameter(LimiterParam::OutputGain, 1);
    limiter.setParameter(LimiterParam::SideChain, 0);
    limiter.setParameter(LimiterParam::PeakMode, 0);
}

DelayGroup::DelayGroup(Rings& rings, const LineModulation& modulation)
    : preLine_(rings[0], modulation, wow_), loopLineA_(rings[1], modulation, wow_),
      loopLineB_(rings[2], modulation, wow_) {}

void DelayGroup::init() {
    wow_.clear();
    for (ModulationChain* chain : chains())
        chain->init();
}

void DelayGroup::prepare(float sampleRate, int blockSize) {
    sampleRate_ = sampleRate;
    timeGlides_.prepare(sampleRate, style_ == DelayStyle::Bucket);
    for (DelayLine* line : lines())
        line->prepare(0, lineRangeMs, sampleRate, spreadRangeMs);
    for (ModulationChain* chain : chains())
        chain->prepare(sampleRate, blockSize);
    limiter_.prepare(sampleRate, blockSize);
}

void DelayGroup::controlTick() {
    firstChain_.controlTick();
    secondChain_.controlTick();
    limiter_.controlTick();
}

void DelayGroup::resetVoices() {
    wow_.clear();
    for (DelayLine* line : lines())
        line->reset();
    for (ModulationChain* chain : chains())
        chain->reset();
}

void DelayGroup::setStyle(DelayStyle style) {
    style_ = style;
    for (DelayLine* line : lines())
        line->setVoiceKind(voiceKindOf(style));
    for (ModulationChain* chain : chains())
        chain->setDiffuserOn(style == DelayStyle::Diffusion);
    // The glides are prepared differently for Bucket, so a change of style repeats this at the
    // rate kept from `prepare`.
    timeGlides_.prepare(sampleRate_, style == DelayStyle::Bucket);
}

void DelayGroup::setTimes(const GroupTimes& times, Compensation compensation) {
    const bool delays = times.timeMs > 1e-5;
    const double timeMs = delays ? std::min(times.timeMs, longestDelayMs) : 0;
    const double offsetMs = delays ? (times.offset - 0.5) * offsetRangeMs : 0;
    const double spread = delays ? times.spread : 0;
    // Shortens line A by as much as it lengthens line B, so a round trip stays at twice the time.
    // For 300 ms, an asymmetry of 1 and no offset, the taps sound at about 400, 600, 1000 and 1200
    // ms.
    const double skew = times.asymmetry / 3;

    const bool inLoop = compensation == Compensation::AllLines;
    const double firstEchoMs = compensation == Compensation::None ? timeMs : times.firstCompensatedMs;
    // Line A leads into the second chain and line B into the first, so each takes the time
    // compensated for the chain after it.
    const double timeA = preLine_.normalizedTime(inLoop ? times.secondCompensatedMs : timeMs) * (1 - skew);
    const double timeB = preLine_.normalizedTime(inLoop ? times.firstCompensatedMs : timeMs) * (1 + skew);
    // At 4000 ms uncompensated, with asymmetry and offset at 1, this asks for 4000 * 4/3 + 125,
    // about 5458 ms, just inside `lineRangeMs`.
    preLine_.setTimes(preLine_.normalizedTime((1 + skew) * firstEchoMs + offsetMs), -0.5 * spread);
    loopLineA_.setTimes(timeA, spread);
    loopLineB_.setTimes(timeB, -spread);

    // About as long as a repeat, so that the limiter does not recover between two of them.
    limiter_.setParameter(LimiterParam::Release, static_cast<float>(std::max({timeA, timeB, 1.0 / 12})));
    // The shorter the delay, the faster the transport runs and wobbles.
    if (style_ == DelayStyle::Bucket) wow_.retune(50 / std::max(timeMs, 10.0), sampleRate_);
}

// A feedback of 0.5 is a gain of 0.6. With both lines applying it a round trip keeps 0.36, in
// ping-pong 0.6.
void DelayGroup::setFeedback(float feedback, bool pingPong) {
    const float gain = maxLoopGain * feedback;
    loopLineA_.setLoopGainTarget(reduced_ || pingPong ? 1 : gain);
    loopLineB_.setLoopGainTarget(gain);
    for (DelayLine* line : lines())
        line->setSidesSwapped(pingPong);
}

// The gains of the two loop lines multiply to 1, so the ratio shifts the taps without changing the
// decay. At 0.25 the pre-line gets 0.5, line A 2 and line B 0.5. The floor at -19 dB keeps `1 /
// level` finite at both ends.
void DelayGroup::setLevelRatio(float value) {
    constexpr float lowestDb = -19;
    const float level = std::max(2 * std::min(value, 1 - value), dbToGain(lowestDb));
    const bool firstIsLower = value < 0.5f;
    preLine_.setLevel(firstIsLower ? level : 1);
    loopLineA_.setLevel(firstIsLower ? 1 / level : level);
    loopLineB_.setLevel(firstIsLower ? level : 1 / level);
}

// Leaves the loop gains alone: `setFeedback` has to be called again for line A to follow the new
// form.
void DelayGroup::setReduced(bool reduced) {
    reduced_ = reduced;
    preLine_.setBypass(reduced);
    loopLineB_.setBypass(reduced);
    firstChain_.setBypass(reduced);
}

} // namespace QV::DSP
