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
    Settings machine;
    Settings modulation;
    DSP::DelayParam stereo;
    double deviation;
    double hiss = 0; ///< By which the two sides differ without the stereo modulation.
};

/// With the modulation turned on while the core runs, as a user does.
Stereo vibratoOf(const Vibrato& vibrato, float stereo) {
    DelayRig rig = settledRig(vibrato.machine);
    rig.set(vibrato.modulation + Settings{{vibrato.stereo, stereo}});
    rig.rest(12000);
    return rig.play(sine(1000, rate, 60000, 0.1));
}

TEST(DelayLineModulation, BendsThePitchByItsDepth) {
    // At 1 Hz, 4 ms of swing bend the pitch by 2.5 %. A tape's pitch is the ratio of its speeds a delay apart,
    // however fast it runs: at 96 % of its speed that is 104 ms, in which a 1 Hz triangle of 5 % rises by 2.08 %.
    const Vibrato vibratos[] = {
        {{}, {{ModernModRate, 0.5f}, {ModernModDepth, 0.5f}}, ModernModStereo, 0.0251},
        {{{Style, valueOf(DelayStyle::Vintage)}},
         {{VintageModRate, 0.5f}, {VintageModDepth, 0.5f}},
         VintageModStereo,
         0.0217},
        {{{Style, valueOf(DelayStyle::Tape)}, {TapeType, 1}},
         {{TapeModRate, 0.5f}, {TapeModDepth, 0.5f}},
         TapeModStereo,
         0.0217,
         0.005},
    };
    for (const Vibrato& vibrato : vibratos) {
        const Stereo inPhase = vibratoOf(vibrato, 0);
        const Stereo apart = vibratoOf(vibrato, 1);
        EXPECT_LE(largestDifference(inPhase.left, inPhase.right), vibrato.hiss);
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

const Settings bucket{{Style, valueOf(DelayStyle::Bucket)}};

TEST(DelayBucket, DriveRaisesTheInputAndPushesTheSaturatorHarder) {
    // The input is raised by 2 d + 1; the saturator's own gain before it is taken back after it.
    for (const float drive : {0.0f, 0.5f, 1.0f}) {
        const Signal quiet = steadyTone(bucket + Settings{{BucketDrive, drive}}, 450, 0.001).left;
        EXPECT_NEAR(amplitudeAt(quiet, 450, rate) / 0.001, 2 * drive + 1, 0.01) << drive;
    }
    const auto distortion = [](float drive) {
        const Signal loud = steadyTone(bucket + Settings{{BucketDrive, drive}}, 450, 0.5).left;
        return amplitudeAt(loud, 1350, rate) / amplitudeAt(loud, 450, rate);
    };
    EXPECT_LT(distortion(0), 0.01);
    EXPECT_GT(distortion(1), 0.1);
}

TEST(DelayBucket, DepthWobblesThePitchByItsCube) {
    // For 100 ms the wow runs at 1.75 Hz with 0.25 and the flutter at 11 Hz with 0.17; at full depth they swing the
    // heads' speed by a tenth of themselves. A pitch is the ratio of two speeds 100 ms apart, at most
    // 0.1 (2 x 0.25 sin(0.175 pi) + 2 x 0.17 |sin(1.1 pi)|) = 3.66 % where the peaks of the two meet.
    const auto deviation = [](float depth) {
        const Signal out =
            settledRig(bucket + Settings{{BucketModDepth, depth}}).play(sine(1000, rate, 144000, 0.1)).left;
        double highest = 0;
        for (std::size_t start = 9600; start + 960 < out.size(); start += 960)
            highest = std::max(highest, frequencyOf(slice(out, start, start + 960), rate) / 1000 - 1);
        return highest;
    };
    EXPECT_LT(deviation(0), 1e-4);
    const double full = deviation(1);
    EXPECT_NEAR(full, 0.0366, 0.004);
    EXPECT_NEAR(deviation(0.5f) / full, 0.125, 0.015);
}

TEST(DelayBucket, HissesInProportionToTheAmountSquaredAtAnyDrive) {
    // The noise is a 500 Hz low-pass of 0.104 rms, scaled by 0.004 g a^2 + 2e-5 before the saturator and by 1 / g
    // after it; the band-pass lets 74 % of it through at full amount (three octaves wide) and 94 % at none (eight).
    struct Case {
        float amount;
        float drive;
        double rms;
    };
    for (const Case& hiss : {Case{1, 0, 0.104 * 0.00402 * 0.743},
                             {1, 1, 0.104 * (0.004 * 6 + 2e-5) / 6 * 0.743},
                             {0, 0, 0.104 * 2e-5 * 0.942},
                             {0, 1, 0.104 * 2e-5 / 6 * 0.942}}) {
        const Settings settings = bucket + Settings{{BucketAmount, hiss.amount}, {BucketDrive, hiss.drive}};
        const double on = rmsOf(settledRig(settings + Settings{{BucketHiss, 1}}).rest(48000).left);
        const double off = rmsOf(settledRig(settings).rest(48000).left);
        EXPECT_NEAR(on / hiss.rms, 1, 0.1) << hiss.amount << ' ' << hiss.drive;
        EXPECT_LE(off, hiss.amount == 0 ? 0 : on / 5) << hiss.amount << ' ' << hiss.drive;
    }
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
