#pragma once

#include "dsp/StereoFrame.h"
#include "dsp/blocks/CountedRamp.h"
#include "dsp/line/CleanVoice.h"
#include "dsp/line/TapeVoice.h"

#include <array>

namespace QV::DSP {

/// A stereo delay with a choice of voices, two ramped gains and a ramped bypass. `write` and `read` are called once
/// per sample each; reading first adds one sample of delay.
class DelayLine {
public:
    /// Lines that never run at the same time may share a ring.
    DelayLine(StereoRing& ring, const LineModulation& modulation, const WowFlutter& wow);

    /// `spreadRangeMs` is the difference between the sides at full spread.
    void prepare(double minMs, double maxMs, double sampleRate, double spreadRangeMs);
    /// Empties the line and ends its ramps.
    void reset();

    /// Where a delay lies in the line's range, from 0 to 1.
    double normalizedTime(double ms) const;
    /// A positive spread, up to 1, makes the left side late and the right side early.
    void setTimes(double normalizedTime, double spread);
    StereoDelay delaySamples() const { return delay_; }

    /// The line must be reset afterwards.
    void setVoiceKind(VoiceKind kind);
    void setModulationDepth(VoiceKind kind, float depth);
    void setStereoModulation(VoiceKind kind, bool on);
    void setShortCrossfade(bool on) { clean_.setShortCrossfade(on); }
    TapeVoice& tape() { return tape_; }
    const TapeVoice& tape() const { return tape_; }

    /// A bypassed line is a wire that still applies its loop gain.
    void setBypass(bool on) { retarget(bypass_, on ? 1 : 0); }
    void setLevel(float level) { retarget(level_, level); }
    void setLoopGainTarget(float gain) { retarget(loopGain_, gain); }
    void setSidesSwapped(bool swapped) { sidesSwapped_ = swapped; }

    void write(StereoFrame input) {
        stored_ = input;
        if (isWire_) return;
        if (bypass_.isActive()) input = input * (1 - bypass_.value());
        writeVoice(input);
    }

    StereoFrame read() {
        if (ramping_) advanceRamps();
        if (isWire_) return stored_ * loopGain_.value();
        const StereoFrame output = readVoice();
        return bypass_.isActive() ? crossfade(output, stored_ * loopGain_.value(), bypass_.value()) : output;
    }

    /// No ramp under way and no bypass in force, which holds until a setter is called: then `writeSteady` and
    /// `readSteady` do what `write` and `read` would, with fewer questions.
    bool isSteady() const { return !ramping_ && !isWire_; }

    void writeSteady(StereoFrame input) {
        stored_ = input;
        writeVoice(input);
    }

    StereoFrame readSteady() { return readVoice(); }

    /// Bypassed, with no ramp under way, which holds until a setter is called: then `writeWire` and `readWire` do what
    /// `write` and `read` would.
    bool isSteadyWire() const { return !ramping_ && isWire_; }
    void writeWire(StereoFrame input) { stored_ = input; }
    StereoFrame readWire() const { return stored_ * loopGain_.value(); }

    /// For two steady lines whose next reads are both runs ahead, reads those runs together, which is quicker.
    static void readAheadTogether(DelayLine& first, DelayLine& second) {
        if (bothOnTape(first, second)) readAheadTogether<VoiceKind::Tape>(first, second);
    }

    /// For two steady lines, whether the first's next write may wait for the second's, both then done together, which
    /// is quicker. In between the first may be read, and nothing else done to either.
    static bool canWriteTogether(const DelayLine& first, const DelayLine& second) {
        return bothOnTape(first, second) && canWriteTogether<VoiceKind::Tape>(first, second);
    }
    /// The first line's part of writing together.
    void queueSteady(StereoFrame input) {
        stored_ = input;
        tape_.queue(input);
    }
    static void writeTogether(DelayLine& first, DelayLine& second, StereoFrame secondInput) {
        second.stored_ = secondInput;
        TapeVoice::writeTogether(first.tape_, second.tape_, secondInput);
    }
    static void alignQueues(const DelayLine& first, DelayLine& second) {
        if (bothOnTape(first, second)) alignQueues<VoiceKind::Tape>(first, second);
    }

    // The same for lines known to hold `kind`, which is quicker still; any kind but `Clean` stands for the tape voice.
    template <VoiceKind kind>
    void writeSteady(StereoFrame input) {
        stored_ = input;
        writeVoice<kind>(input);
    }
    template <VoiceKind kind>
    StereoFrame readSteady() {
        const StereoFrame output =
            kind == VoiceKind::Clean ? clean_.read(quadrature_.value()) : tape_.read(quadrature_.value());
        return placed(output * steadyGain_);
    }
    template <VoiceKind kind>
    static void readAheadTogether(DelayLine& first, DelayLine& second) {
        if (kind != VoiceKind::Clean && first.tape_.startsRun() && second.tape_.startsRun())
            TapeVoice::startRuns(first.tape_, second.tape_);
    }
    template <VoiceKind kind>
    static bool canWriteTogether(const DelayLine& first, const DelayLine& second) {
        return kind != VoiceKind::Clean && first.tape_.fillsQueueNext() &&
               TapeVoice::canFlushTogether(first.tape_, second.tape_);
    }
    template <VoiceKind kind>
    static void alignQueues(const DelayLine& first, DelayLine& second) {
        if constexpr (kind == VoiceKind::Vintage)
            TapeVoice::alignVintageQueues(first.tape_, second.tape_);
        else if constexpr (kind != VoiceKind::Clean)
            TapeVoice::alignQueues(first.tape_, second.tape_);
    }

private:
    static bool bothOnTape(const DelayLine& first, const DelayLine& second) {
        return first.kind_ != VoiceKind::Clean && second.kind_ != VoiceKind::Clean;
    }

    void writeVoice(StereoFrame input) {
        kind_ == VoiceKind::Clean ? writeVoice<VoiceKind::Clean>(input) : writeVoice<VoiceKind::Tape>(input);
    }

    template <VoiceKind kind>
    void writeVoice(StereoFrame input) {
        if constexpr (kind == VoiceKind::Clean)
            clean_.write(input);
        else if constexpr (kind == VoiceKind::Vintage)
            tape_.write<kind>(input);
        else
            tape_.write(input);
    }

    StereoFrame readVoice() {
        StereoFrame output =
            kind_ == VoiceKind::Clean ? clean_.read(quadrature_.value()) : tape_.read(quadrature_.value());
        return placed(output * (level_.value() * loopGain_.value()));
    }

    /// The sides in the order that the line hands them on.
    StereoFrame placed(StereoFrame output) const {
        return sidesSwapped_ ? StereoFrame{output.right, output.left} : output;
    }

    struct KindModulation {
        float depth = 0;
        bool stereo = false;
    };

    KindModulation& modulationOf(VoiceKind kind) { return kindModulation_[static_cast<std::size_t>(kind)]; }
    std::array<CountedRamp<float>*, 4> ramps() { return {&bypass_, &loopGain_, &level_, &quadrature_}; }
    void retarget(CountedRamp<float>& ramp, float target);
    void advanceRamps();
    void noteRampStates();
    void applyModulation();

    StereoFrame stored_;
    VoiceKind kind_ = VoiceKind::Clean;
    bool ramping_ = false;
    /// The level times the loop gain, while no ramp is under way.
    float steadyGain_ = 1;
    bool isWire_ = false;
    bool sidesSwapped_ = false;
    CountedRamp<float> bypass_{0};
    CountedRamp<float> loopGain_{1};
    CountedRamp<float> level_{1};
    CountedRamp<float> quadrature_{0};
    CleanVoice clean_;

    StereoRing& ring_;
    double minMs_ = 0;
    double maxMs_ = 1;
    int minSamples_ = 0;
    int maxSamples_ = 0;
    int spreadSamples_ = 0;
    StereoDelay delay_;
    std::array<KindModulation, 4> kindModulation_{};
    TapeVoice tape_;
};

} // namespace QV::DSP
