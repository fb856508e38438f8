/*
 * Plays sines, impulses and clicks through the frequency, micro and pitch shifters and measures
 * what comes out: amplitudes at single frequencies, the pitch in semitones, the largest step
 * between neighbouring samples and the reported latency. A click from a badly joined cross-fade
 * shows up as a step steeper than the shifted sine can make by itself. Where a test calls run
 * repeatedly, the shifter's state carries over.
 */
#include "CoreRig.h"
#include "dsp/cores/FreqShifter.h"
#include "dsp/cores/MicroShifter.h"
#include "dsp/cores/PitchShifter.h"

namespace QV::TEST {
namespace {

using namespace DSP;

double largestStep(std::span<const float> signal) {
    // Compares the signal with itself one sample on. The signal must not be empty, or the size
    // would wrap around.
    return largestDifference(signal.subspan(1), signal.first(signal.size() - 1));
}

double semitonesBetween(double fromHz, const Signal& to) {
    return 12 * std::log2(frequencyOf(to, 48000) / fromHz);
}

TEST(FreqShifter, MovesEachSideItsOwnWayAndRejectsTheOtherSideband) {
    using enum FreqShifterParam;
    for (const float rate : {32000.0f, 48000.0f, 96000.0f}) {
        for (const auto& [value, shiftHz] : {std::pair{0.4f, 8.0}, std::pair{0.6f, 208.0}}) {
            for (const double hz : {400.0, 3000.0, 10000.0}) {
                SCOPED_TRACE(testing::Message() << rate << ": " << hz << " by " << shiftHz);
                CoreRig<FreqShifter> rig({{DirectionRight, 1}, {Shift, value}, {Mix, 0.75f}}, rate);
                // Half a second holds a whole number of cycles of all the tones measured, such as
                // 204 at 408 Hz.
                const StereoSignal out = rig.run(sine(hz, rate, static_cast<std::size_t>(rate / 2)));
                EXPECT_NEAR(amplitudeAt(out.left, hz + shiftHz, rate), 0.75, 1e-3);
                // This is the unwanted sideband, which the left side should cancel as it moves up.
                EXPECT_LT(amplitudeAt(out.left, hz - shiftHz, rate), 5e-3);
                EXPECT_NEAR(amplitudeAt(out.right, hz - shiftHz, rate), 0.75, 1e-3);
                EXPECT_NEAR(amplitudeAt(out.right, hz, rate), 0.25, 1e-3);
            }
        }
    }
}

TEST(MicroShifter, DetunesEachSideWithoutClicks) {
    using enum MicroShifterParam;
    CoreRig<MicroShifter> rig({{DetuneLeft, 1}, {DetuneRight, 0.25f}, {Width, 0.5f}, {Mix, 1}, {Gain, 1}});

    // At 200 Hz the cross-fades join in phase and leave the pitch alone; at 213 Hz they do not.
    const StereoSignal inPhase = rig.run(sine(200, 48000, 96000));
    EXPECT_NEAR(semitonesBetween(200, inPhase.left), 1, 0.005);
    EXPECT_NEAR(semitonesBetween(200, inPhase.right), -0.5, 0.005);

    const StereoSignal out = rig.run(sine(213, 48000, 240000));
    const double steepest = 2 * std::numbers::pi * 213 / 48000;
    // Raised by a semitone, the sine is 1.06 times as steep, which leaves about 4% for the
    // cross-fades.
    EXPECT_LT(largestStep(out.left), 1.1 * steepest);
    EXPECT_LT(largestStep(out.right), 1.1 * steepest);
}

TEST(MicroShifter, TheLfoWidensAndNarrowsTheDetuneInFiveSeconds) {
    using enum MicroShifterParam;
    CoreRig<MicroShifter> rig({{DetuneLeft, 0.75f}, {Width, 0.5f}, {Mix, 1}, {Gain, 1}, {LfoDepth, 1}});
    std::vector<double> detunes;
    for (int quarterSecond = 0; quarterSecond < 40; ++quarterSecond)
        detunes.push_back(semitonesBetween(1000, rig.run(sine(1000, 48000, 12000)).left));

    // A 0.2 Hz triangle keeps 0.71 of its height behind a pole at 0.3 Hz.
    const auto [narrowest, widest] = std::minmax_element(detunes.begin() + 20, detunes.end());
    EXPECT_NEAR(*widest, 0.5 * (1 + 0.71), 0.03);
    EXPECT_NEAR(*narrowest, 0.5 * (1 - 0.71), 0.03);
    // Half a turn is 2.5 s, or ten pieces, and the widest point comes first.
    EXPECT_NEAR(narrowest - widest, 10, 1);
}

TEST(MicroShifter, UndetunedItIsADelayWithWidthMixAndGain) {
    using enum MicroShifterParam;
    CoreRig<MicroShifter> rig({{DetuneLeft, 0.5f}, {DetuneRight, 0.5f}, {Width, 1}, {Mix, 0.75f}, {Gain, 0.5f}});
    const StereoSignal out = rig.run(impulse(4000), Signal(4000));
    EXPECT_EQ(out.left[0], 0.125f);
    // The wet part is 0.75 x 0.5 = 0.375 and comes 25 ms late. Full width doubles the difference
    // between the sides: an impulse on the left has 0.5 in the middle and 0.5 at the side, which
    // become 0.5 + 1 and 0.5 - 1.
    EXPECT_EQ(out.left[1200], 1.5f * 0.375f);
    EXPECT_EQ(out.right[1200], -0.5f * 0.375f);
}

class PitchCharacter : public testing::TestWithParam<float> {};

INSTANTIATE_TEST_SUITE_P(All, PitchCharacter, testing::Values(0.0f, 0.5f, 1.0f));

TEST_P(PitchCharacter, ShiftsEachVoiceWithoutClicks) {
    using enum PitchShifterParam;
    CoreRig<PitchShifter> rig(
        {{Character, GetParam()}, {Mix, 1}, {Semitones, 0.625f}, {SemitonesA, 1}, {SemitonesB, 0}, {CentsB, 0.75f}});
    const StereoSignal out = rig.run(sine(440, 48000, 96000, 0.5));
    EXPECT_NEAR(semitonesBetween(440, out.left), 13, 0.1);
    EXPECT_NEAR(semitonesBetween(440, out.right), -8.5, 0.3);
    // Without this, a nearly silent output would pass the step checks. The shifted sines
    // themselves step by up to 0.061 on the left and 0.018 on the right.
    EXPECT_GT(rmsOf(out.left), 0.15);
    EXPECT_LT(largestStep(out.left), 0.1);
    EXPECT_LT(largestStep(out.right), 0.03);
}

TEST_P(PitchCharacter, VoicesFallIntoStepWhenTheirPitchesMeet) {
    using enum PitchShifterParam;
    for (const std::size_t framesApart : {7000, 11000, 16000, 23000}) {
        // The voices drift apart for a different time in each round, and so stand differently to
        // each other when their pitches meet.
        CoreRig<PitchShifter> rig({{Character, GetParam()}, {Mix, 1}, {SemitonesA, 0.75f}, {SemitonesB, 0.25f}});
        rig.run(sine(48, 48000, framesApart, 0.1));
        rig->setParameter(SemitonesB, 0.75f);
        const StereoSignal out = rig.run(sine(48, 48000, 120000, 0.1));
        EXPECT_LT(largestDifference(std::span(out.left).last(12000), std::span(out.right).last(12000)), 1e-5)
            << framesApart;
    }
}

TEST(PitchShifter, UnshiftedTheWindowsAddUpToOneOrToTheHalfSinesRipple) {
    using enum PitchShifterParam;
    // Overlapping half-sines add up to between 1 and 1.414, which scaled to a peak of 1 dips to
    // 0.7071.
    for (const auto& [shape, lowest] : {std::pair{0.0f, 1.0}, std::pair{0.5f, 0.7071}, std::pair{1.0f, 1.0}}) {
        CoreRig<PitchShifter> rig({{Character, 0.5f}, {FadeSpan, 0}, {WindowShape, shape}, {Mix, 1}});
        const Signal out = rig.run(sine(12000, 48000, 24000)).left;
        std::vector<float> crests;
        // At a quarter of the sample rate, one sample in four falls on a crest. The first 0.1 s is
        // skipped.
        for (std::size_t frame = 4801; frame < out.size(); frame += 4)
            crests.push_back(out[frame]);
        EXPECT_NEAR(std::ranges::min(crests), lowest, 2e-3) << shape;
        EXPECT_NEAR(std::ranges::max(crests), 1, 2e-3) << shape;
    }
}

TEST(PitchShifter, LagsByHalfAGrainAtTheOctaveAndByLessDuringTransients) {
    using enum PitchShifterParam;
    const auto latencyMs = [](float transientAmount, float clickHeight) {
        CoreRig<PitchShifter> rig({{GrainSize, 0.5f},
                                   {FadeSpan, 0},
                                   {Semitones, 1},
                                   {TransientRelease, 1},
                                   {TransientAmount, transientAmount}});
        for (int click = 0; click < 50; ++click)
            rig.run(impulse(480, clickHeight));
        return rig->latencyMs();
    };
    constexpr double grainMs = 10 + 490 * 0.25;
    // With either the amount or the clicks at zero the lag stays at 132.5 ms. Only both together
    // shorten it, to nearly 10 ms.
    EXPECT_NEAR(latencyMs(0, 1), grainMs, 0.1);
    EXPECT_NEAR(latencyMs(1, 0), grainMs, 0.1);
    EXPECT_LT(latencyMs(1, 1), 11);
}

} // namespace
} // namespace QV::TEST
