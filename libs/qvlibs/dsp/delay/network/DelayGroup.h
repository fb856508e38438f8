#pragma once

#include "dsp/cores/Limiter.h"
#include "dsp/delay/network/ModulationChain.h"
#include "dsp/delay/network/TimeGlides.h"
#include "dsp/line/DelayLine.h"
#include "dsp/voices/WowFlutter.h"

#include <array>

namespace QV::DSP {

/// Unity gain and a release of three seconds.
void setDelayDefaults(Limiter& limiter);

/// Puts the limiter's ceiling at +6 dB.
inline StereoFrame limitWithHeadroom(Limiter& limiter, StereoFrame signal) {
    return 2 * limiter.processFrame(signal * 0.5f);
}

/// What a group's lines hold in each style.
constexpr VoiceKind voiceKindOf(DelayStyle style) {
    switch (style) {
    case DelayStyle::Tape: return VoiceKind::Tape;
    case DelayStyle::Bucket: return VoiceKind::Bucket;
    case DelayStyle::Vintage: return VoiceKind::Vintage;
    default: return VoiceKind::Clean;
    }
}

/// Which of a group's times give way to a shifter's latency.
enum class Compensation { None, FirstEcho, AllLines };

/// What a steady group plays: its style, and whether in the bare form, the reduced one with a chain that only cuts.
struct SteadyForm {
    DelayStyle style;
    bool bare = false;
};

/// Three delay lines that make one series of echoes:
///
///     in -> preLine -> (+) -> chain -+-> loopLineA -> chain -+-> loopLineB -+
///                       ^            |                       |              |
///                       |        first tap               second tap         |
///                       +------------------- limiter <----------------------+
///
/// While the two taps would be alike the group takes its reduced form: `loopLineA` and its chain alone in the loop.
class DelayGroup {
public:
    using Rings = std::array<StereoRing, 3>;

    /// Groups that never run at the same time may share their rings.
    DelayGroup(Rings& rings, const LineModulation& modulation);

    void init();
    void prepare(float sampleRate, int blockSize);
    void controlTick();
    /// Drops every echo in flight.
    void resetVoices();

    /// The voices must be reset afterwards.
    void setStyle(DelayStyle style);
    void setTimes(const GroupTimes& times, Compensation compensation);
    /// Up to 1, which is a loop gain of 1.2. In ping-pong every line swaps the sides and a round trip decays once.
    void setFeedback(float feedback, bool pingPong);
    /// Below 0.5 the first tap is turned down, above it the second, by up to 19 dB.
    void setLevelRatio(float value);
    void setReduced(bool reduced);
    bool isReduced() const { return reduced_; }

    std::array<DelayLine*, 3> lines() { return {&preLine_, &loopLineA_, &loopLineB_}; }
    std::array<ModulationChain*, 2> chains() { return {&firstChain_, &secondChain_}; }
    const DelayLine& preLine() const { return preLine_; }
    const ModulationChain& firstChain() const { return firstChain_; }
    const ModulationChain& secondChain() const { return secondChain_; }
    Limiter& limiter() { return limiter_; }
    TimeGlides& timeGlides() { return timeGlides_; }

    StereoFrame process(StereoFrame input, float fade, float firstTapLevel) {
        return process<false>(input, fade, firstTapLevel);
    }

    /// Whether all three lines are steady, which holds until a setter is called.
    bool isSteady() const { return preLine_.isSteady() && loopLineA_.isSteady() && loopLineB_.isSteady(); }

    /// Whether the group is bare: in its reduced form with the loop's line steady, the other two lines and the first
    /// chain wires at rest, and the second chain only cutting. Holds until a setter is called.
    bool isBare() const {
        return reduced_ && loopLineA_.isSteady() && preLine_.isSteadyWire() && loopLineB_.isSteadyWire() &&
               firstChain_.isSettledWire() && secondChain_.onlyCuts();
    }

    /// `process` for a group that plays `form.style` and is steady, or bare where `form` says so.
    template <SteadyForm form>
    StereoFrame processSteady(StereoFrame input, float fade, float firstTapLevel) {
        return process<true, form>(input, fade, firstTapLevel);
    }

private:
    /// `steadyForm` counts only where `steady`.
    template <bool steady, SteadyForm steadyForm = SteadyForm{DelayStyle::Modern}>
    StereoFrame process(StereoFrame input, float fade, float firstTapLevel) {
        constexpr VoiceKind kind = voiceKindOf(steadyForm.style);
        constexpr bool bare = steady && steadyForm.bare;
        const auto write = [](DelayLine& line, StereoFrame frame) {
            steady ? line.writeSteady<kind>(frame) : line.write(frame);
        };
        const auto read = [](DelayLine& line) { return steady ? line.readSteady<kind>() : line.read(); };
        // The lines before and after the loop's line, which are wires in the bare form.
        const auto writeOuter = [&](DelayLine& line, StereoFrame frame) {
            bare ? line.writeWire(frame) : write(line, frame);
        };
        const auto readOuter = [&](DelayLine& line) { return bare ? line.readWire() : read(line); };
        const DelayStyle style = steady ? steadyForm.style : style_;

        if (style == DelayStyle::Bucket) wow_.tick();
        writeOuter(preLine_, input);
        // Nothing between here and its read touches the last line's tape.
        if constexpr (steady && !bare) DelayLine::readAheadTogether<kind>(preLine_, loopLineB_);
        const StereoFrame delayed = readOuter(preLine_);

        // Read before it is written, which closes the loop with one sample of delay.
        StereoFrame returned = readOuter(loopLineB_);
        if (hasCleanLines(style)) returned = limitWithHeadroom(limiter_, returned);

        const bool together = steady && !bare && DelayLine::canWriteTogether<kind>(loopLineA_, loopLineB_);
        const StereoFrame loopInput = (returned + delayed) * fade;
        const StereoFrame firstTap = bare ? loopInput : firstChain_.process(loopInput);
        together ? loopLineA_.queueSteady(firstTap) : write(loopLineA_, firstTap);
        const StereoFrame looped = read(loopLineA_) * fade;
        // The chains run in step, mostly, and the second may take over what the first has worked out for both.
        const StereoFrame secondTap =
            bare ? secondChain_.processCuts(looped) : secondChain_.process(looped, &firstChain_);
        together ? DelayLine::writeTogether(loopLineA_, loopLineB_, secondTap) : writeOuter(loopLineB_, secondTap);
        if constexpr (steady && !bare) DelayLine::alignQueues<kind>(loopLineA_, loopLineB_);
        return firstTap * firstTapLevel + secondTap;
    }

    DelayStyle style_ = DelayStyle::Modern;
    bool reduced_ = false;
    float sampleRate_ = 1;
    WowFlutter wow_;
    TimeGlides timeGlides_;
    Limiter limiter_;
    DelayLine preLine_;
    DelayLine loopLineA_;
    DelayLine loopLineB_;
    ModulationChain firstChain_;
    ModulationChain secondChain_;
};

} // namespace QV::DSP
