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

    /// `process` for a group that is steady and plays `style`.
    template <DelayStyle style>
    StereoFrame processSteady(StereoFrame input, float fade, float firstTapLevel) {
        return process<true, style>(input, fade, firstTapLevel);
    }

private:
    /// `steadyStyle` counts only where `steady`.
    template <bool steady, DelayStyle steadyStyle = DelayStyle::Modern>
    StereoFrame process(StereoFrame input, float fade, float firstTapLevel) {
        constexpr VoiceKind kind = voiceKindOf(steadyStyle);
        const auto write = [](DelayLine& line, StereoFrame frame) {
            steady ? line.writeSteady<kind>(frame) : line.write(frame);
        };
        const auto read = [](DelayLine& line) { return steady ? line.readSteady<kind>() : line.read(); };
        const DelayStyle style = steady ? steadyStyle : style_;

        if (style == DelayStyle::Bucket) wow_.tick();
        write(preLine_, input);
        // Nothing between here and its read touches the last line's tape.
        if constexpr (steady) DelayLine::readAheadTogether<kind>(preLine_, loopLineB_);
        const StereoFrame delayed = read(preLine_);

        // Read before it is written, which closes the loop with one sample of delay.
        StereoFrame returned = read(loopLineB_);
        if (hasCleanLines(style)) returned = limitWithHeadroom(limiter_, returned);

        const bool together = steady && DelayLine::canWriteTogether<kind>(loopLineA_, loopLineB_);
        const StereoFrame firstTap = firstChain_.process((returned + delayed) * fade);
        together ? loopLineA_.queueSteady(firstTap) : write(loopLineA_, firstTap);
        const StereoFrame secondTap = secondChain_.process(read(loopLineA_) * fade);
        together ? DelayLine::writeTogether(loopLineA_, loopLineB_, secondTap) : write(loopLineB_, secondTap);
        if constexpr (steady) DelayLine::alignQueues<kind>(loopLineA_, loopLineB_);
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
