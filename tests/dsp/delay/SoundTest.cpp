#include "DelayRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace QV::TEST {
namespace {

using enum DSP::DelayParam;
using DSP::DelayStyle;
using DSP::valueOf;
using Mode = DSP::ModulationMode;

constexpr double rate = 48000;

/// A rig whose start-up ramps have ended.
DelayRig settledRig(const Settings& settings) {
    DelayRig rig(Settings{{Time, freeTime(100)}} + settings);
    rig.rest(9600);
    return rig;
}

/// The last half second of the response to a tone.
Stereo steadyTone(const Settings& settings, double hz, double amplitude = 0.1, std::size_t frames = 48000) {
    const Stereo out = settledRig(settings).play(sine(hz, rate, frames, amplitude));
    return {{out.left.end() - 24000, out.left.end()}, {out.right.end() - 24000, out.right.end()}};
}

double gainAt(const Settings& settings, double hz) {
    return amplitudeAt(steadyTone(settings, hz).left, hz, rate) / 0.1;
}

long peakFrameOf(const Signal& signal) {
    return std::ranges::max_element(signal, {}, [](float sample) { return std::abs(sample); }) - signal.begin();
}

TEST(DelayCuts, FilterEveryRepeatAgain) {
    const Signal out = settledRig({{LowCut, 1}, {Feedback, loopGain(0.5f)}}).play(impulse(14400)).left;
    // A critically damped high-pass is at half its gain at the cut-off.
    EXPECT_NEAR(std::abs(spectrumAt(slice(out, 4800, 9600), 1000, rate)), 0.5, 1e-3);
    EXPECT_NEAR(std::abs(spectrumAt(slice(out, 9600, 14400), 1000, rate)), 0.125, 1e-3);
}

TEST(DelayCuts, TheHighCutIsATenDecibelShelf) {
    EXPECT_NEAR(gainAt({{HighCut, 0}}, 10), 1, 0.01);
    EXPECT_NEAR(gainAt({{HighCut, 0}}, 200), std::pow(10, -5 / 20.0), 0.01);
    EXPECT_NEAR(gainAt({{HighCut, 0}}, 15000), std::pow(10, -10 / 20.0), 0.001);
}

TEST(DelayLevels, TheOutputAndARunawayLoopAreHeldAtSixDecibels) {
    EXPECT_NEAR(gainAt({{Mix, 0}, {OutputGain, 1}}, 1000), 3.98, 0.01);
    EXPECT_NEAR(peakOf(steadyTone({{Mix, 0}}, 1000, 20).left), 2, 0.1);
    // With the output turned well down, only the loop's own limiter is at work.
    const Settings quiet{{OutputGain, 0.4f}};
    const double runaway = rmsOf(steadyTone(quiet + Settings{{Feedback, 1}}, 1000, 0.1, 200000).left);
    EXPECT_NEAR(runaway * std::sqrt(2) / gainAt(quiet, 1000), 2, 0.2);
}

TEST(DelayModern, SaturationBendsTheEchoAndSparesTheDrySignal) {
    const Signal wet = steadyTone({{Saturation, 1}}, 1000, 1).left;
    EXPECT_NEAR(peakOf(wet), std::sqrt(0.1), 0.02);
    EXPECT_GT(amplitudeAt(wet, 3000, rate), 0.1);
    EXPECT_NEAR(gainAt({{Saturation, 1}, {Mix, 0}}, 1000), 1, 1e-4);
}

TEST(DelayModern, ANewTimeCrossfadesWithoutAClickOrABend) {
    DelayRig rig = settledRig({});
    const Signal tone = sine(100, rate, 24000, 0.5);
    rig.play(tone);
    rig.set({{Time, freeTime(205)}});
    const Signal out = rig.play(tone).left;

    EXPECT_LT(largestDifference(slice(out, 0, 23999), slice(out, 1, 24000)),
              0.5 * 2 * std::numbers::pi * 100 / rate * 1.01);
    EXPECT_LT(peakOf(slice(out, 2300, 2600)), 0.05) << "the two reads cancel after a quarter of the new delay";
    EXPECT_LT(largestDifference(slice(out, 9842, 24000), slice(tone, 0, 24000 - 9842)), 1e-4);
}

struct Vibrato {
    Settings settings;
    DSP::DelayParam stereo;
    double deviation;
};

TEST(DelayLineModulation, BendsThePitchByItsDepth) {
    // At 1 Hz, 4 ms of swing bend the pitch by 2.5 %. A tape's pitch is the ratio of its speeds a delay apart:
    // at 96 % of its speed that is 104 ms, in which a 1 Hz triangle of 5 % rises by 2.08 %.
    const Vibrato vibratos[] = {
        {{{ModernModRate, 0.5f}, {ModernModDepth, 0.5f}}, ModernModStereo, 0.0251},
        {{{Style, valueOf(DelayStyle::Vintage)}, {VintageModRate, 0.5f}, {VintageModDepth, 0.5f}},
         VintageModStereo,
         0.0217},
    };
    for (const Vibrato& vibrato : vibratos) {
        const Signal tone = sine(1000, rate, 60000, 0.1);
        const Stereo inPhase = settledRig(vibrato.settings).play(tone);
        const Stereo apart = settledRig(vibrato.settings + Settings{{vibrato.stereo, 1}}).play(tone);
        EXPECT_EQ(inPhase.left, inPhase.right);
        EXPECT_LT(largestDifference(apart.left, inPhase.left), 1e-7);
        for (const Signal* side : {&apart.left, &apart.right}) {
            double highest = 0;
            for (std::size_t start = 9600; start + 960 < side->size(); start += 960)
                highest = std::max(highest, frequencyOf(slice(*side, start, start + 960), rate));
            EXPECT_NEAR(highest / 1000 - 1, vibrato.deviation, 0.001);
        }
        EXPECT_GT(largestDifference(apart.left, apart.right), 0.1);
    }
}

TEST(DelayTape, EveryMachineEchoesOnTimeAndNearItsLevel) {
    std::vector<Settings> machines{{{Style, valueOf(DelayStyle::Bucket)}}};
    for (const float step : {0.0f, 0.3f, 0.6f, 1.0f}) {
        machines.push_back({{Style, valueOf(DelayStyle::Tape)}, {TapeType, step}});
        machines.push_back({{Style, valueOf(DelayStyle::Vintage)}, {VintageQuality, step}});
    }
    for (const Settings& machine : machines) {
        SCOPED_TRACE(&machine - machines.data());
        const Signal out = settledRig(machine).play(sine(300, rate, 24000, 0.1)).left;
        const auto onset = std::ranges::find_if(out, [](float sample) { return sample > 0.002f; }) - out.begin();
        EXPECT_NEAR(static_cast<double>(onset), 4808, 12);
        EXPECT_NEAR(amplitudeAt(slice(out, 12000, 24000), 300, rate), 0.095, 0.02);
    }
}

TEST(DelayVintage, PlaysBackCleanlyAtAnySpeedAndOnBothSides) {
    for (const float ms : {25.0f, 77.0f, 500.0f, 1300.0f}) {
        // Long enough to go round the tape, whose sides move at different speeds.
        const Stereo out = steadyTone(
            {{Style, valueOf(DelayStyle::Vintage)}, {Time, freeTime(ms)}, {StereoSpread, 0.1f}}, 500, 0.02, 120000);
        for (const Signal* side : {&out.left, &out.right}) {
            const double tone = amplitudeAt(*side, 500, rate);
            EXPECT_NEAR(tone, 0.02, 2e-4) << ms;
            EXPECT_NEAR(peakOf(*side), tone, 3e-5) << ms;
            EXPECT_NEAR(rmsOf(*side), tone * std::sqrt(0.5), 1e-6) << ms;
        }
    }
}

TEST(DelayVintage, LosesTrebleWithQualityAndTime) {
    const auto treble = [](float quality, float ms) {
        DelayRig rig({{Time, freeTime(ms)}, {VintageQuality, quality}});
        rig.rest(128);
        rig.set({{Style, valueOf(DelayStyle::Vintage)}});
        rig.rest(48000);
        return amplitudeAt(slice(rig.play(sine(5000, rate, 60000, 0.1)).left, 50000, 60000), 5000, rate) / 0.1;
    };
    // At best the shaper's averaging (0.947) and the 10 kHz one-pole (0.909) take their share, the two-poles little.
    EXPECT_NEAR(treble(1, 500), 0.87, 0.03);
    EXPECT_NEAR(treble(0.6f, 500), 0.6, 0.05);
    EXPECT_LT(treble(0.3f, 500), 0.35);
    EXPECT_LT(treble(0.3f, 1000), 0.1);
}

TEST(DelayVintage, HalvingTheTimePlaysWhatIsOnTheTapeAnOctaveUp) {
    DelayRig rig = settledRig({{Style, valueOf(DelayStyle::Vintage)}, {Time, freeTime(1600)}});
    rig.play(sine(440, rate, 96000, 0.1));
    rig.set({{Time, freeTime(800)}});
    EXPECT_NEAR(frequencyOf(slice(rig.rest(36000).left, 24000, 36000), rate), 880, 0.5);
}

TEST(DelayDiffusion, SmearsAnEchoWithoutLosingItsEnergy) {
    const Stereo out =
        settledRig({{Style, valueOf(DelayStyle::Diffusion)}, {DiffusionModulation, 0}}).play(impulse(480000));
    EXPECT_EQ(peakOf(slice(out.left, 0, 4802)), 0);
    EXPECT_LT(peakOf(out.left), 0.4);
    // The interpolation loses treble, so only the low end keeps its energy.
    EXPECT_NEAR(std::norm(spectrumAt(out.left, 300, rate)) + std::norm(spectrumAt(out.right, 300, rate)), 2, 0.01);
}

TEST(DelayModulation, IsHeardWhereItsTwoSwitchesPutIt) {
    // The frequency shifter leaves a mark that counts how often a signal has passed it: 505 Hz each time.
    struct Case {
        float inLoop, onDry;
        std::array<double, 3> dryAndEchoesHz;
    };
    Signal burst = sine(2000, rate, 2400, 0.1);
    burst.resize(14400);
    for (const Case& where : {Case{1, 0, {2000, 2505, 3010}},
                              {1, 1, {2505, 2505, 3010}},
                              {0, 0, {2000, 2505, 2505}},
                              {0, 1, {2505, 2505, 2505}}}) {
        const Signal out = settledRig({{Mix, 0.5f},
                                       {Feedback, 0.5f},
                                       {FrequencyShift, 0.75f},
                                       {FrequencyShiftMix, 1},
                                       {ModulationMode, valueOf(Mode::FrequencyShift)},
                                       {FrequencyShiftInLoop, where.inLoop},
                                       {ModulationOnDry, where.onDry}})
                               .play(burst)
                               .left;
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(frequencyOf(slice(out, i * 4800 + 600, i * 4800 + 2200), rate), where.dryAndEchoesHz[i], 10)
                << where.inLoop << where.onDry << i;
    }
}

TEST(DelayModulation, EachModeSoundsItsOwnEffectInsideAndOutsideTheLoop) {
    const Settings effects{
        {ChorusDepth, 0.3f},    {ChorusTone, 1},          {FlangerDepth, 0.8f}, {FlangerFeedback, 0.5f},
        {FrequencyShift, 0.6f}, {FrequencyShiftMix, 1},   {PitchCharacter, 0},  {PitchA, 1},
        {PitchMix, 1},          {MicroShiftCharacter, 1}, {MicroShiftMix, 1},   {FilterResonance, 0.5f}};
    const std::array inLoopSwitches{PhaserInLoop, FlangerInLoop, ChorusInLoop,    FrequencyShiftInLoop,
                                    FilterInLoop, PitchInLoop,   MicroShiftInLoop};
    const Signal input = noise(24000, 1, 0.2f);
    for (const float inLoop : {0.0f, 1.0f}) {
        std::vector<Signal> earlier{settledRig(effects).play(input).left};
        for (int mode = 1; mode < DSP::modulationModeCount; ++mode) {
            const Settings choice{{ModulationMode, valueOf(Mode(mode))}, {inLoopSwitches[mode - 1], inLoop}};
            Signal out = settledRig(effects + choice).play(input).left;
            EXPECT_GT(rmsOf(out), 0.005) << mode;
            for (const Signal& other : earlier)
                EXPECT_GT(largestDifference(out, other), 0.02) << mode;
            earlier.push_back(std::move(out));
        }
    }
}

TEST(DelayModulation, LatencyCompensationShortensTheLines) {
    // With its mix at 0 the shifter adds no latency, so the echo comes early by what was allowed for it.
    const auto echoFrame = [](float character) {
        DelayRig rig({{ModulationMode, valueOf(Mode::Pitch)},
                      {PitchInLoop, 1},
                      {PitchA, 1},
                      {PitchB, 1},
                      {PitchCharacter, character}});
        rig.rest(48000);
        return peakFrameOf(rig.play(impulse(30000)).left);
    };
    EXPECT_EQ(echoFrame(0), 24002);
    EXPECT_LT(echoFrame(0.5f), 23500);
    EXPECT_GT(echoFrame(0.5f), 12000);
}

TEST(DelayDucker, TurnsTheEchoesDownWhileTheInputIsLoud) {
    DelayRig rig = settledRig({{DuckerThreshold, 0.8f}, {DuckerDepth, 1 / 3.0f}, {DuckerRelease, 0}});
    EXPECT_NEAR(rig.play(Signal(9600, 0.5f)).left.back(), 0.05, 1e-4);
    EXPECT_EQ(rig.get(DuckerAttacking), 1);
    EXPECT_NEAR(rig.get(DuckerGain), 0.1, 1e-4);
    EXPECT_NEAR(rig.get(DuckerAmount), 1 / 3.0, 1e-4);

    rig.play(Signal(9600, 0.1f));
    EXPECT_EQ(rig.get(DuckerAttacking), 0);
    EXPECT_NEAR(rig.get(DuckerGainDb), -1, 0.01) << "95 % of the way back in 200 ms";
}

} // namespace
} // namespace QV::TEST
