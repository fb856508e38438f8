/*
 * Checks the phaser against a model of its response and against itself. The response tests freeze
 * the LFO, take the spectrum of an impulse response and compare it with wetResponse mixed with the
 * dry signal. The others run two phasers with the same settings side by side and disturb one of
 * them, by repeated settings or another division into runs, which must not change the sound. Such
 * pairs have to get the same input from the same frame on, since filters and LFO carry their state
 * from run to run.
 */
#include "dsp/cores/StonedPhaser.h"

#include "CoreRig.h"

namespace QV::TEST {
namespace {

using DSP::StonedPhaser;
using enum DSP::PhaserParam;
using Complex = std::complex<double>;

/// Stops the LFO at phase 0, the low end of the sweep.
void freeze(CoreRig<StonedPhaser>& rig) {
    // With sync on, the rate comes from the tempo, and at a billionth of a beat per minute the
    // phase hardly moves during a test.
    rig->setParameter(Sync, 1);
    rig->setTempo(1e-9);
}

/// The wet path as a textbook loop: all-passes with delay-free feedback, inside the input network's own loop.
Complex wetResponse(double hz, double stageHz, int stages, double feedback) {
    const Complex delay = unitDelayAt(hz, 48000);
    const Complex s = 96000.0 * (1.0 - delay) / (1.0 + delay);
    // The bilinear transform bends the frequency axis, so the corner is bent the same way to land
    // on stageHz exactly.
    const double corner = 96000 * std::tan(std::numbers::pi * stageHz / 48000);
    // Each stage is two first-order all-passes, hence twice the exponent. Each of them turns the
    // phase by 90 degrees at the corner, so that one stage inverts the signal there. Without
    // stages the inner feedback loop drops out as well.
    const Complex allPasses = std::pow((corner - s) / (corner + s), 2 * stages);
    const Complex chain = stages > 0 ? allPasses / (1.0 - feedback * allPasses) : 1;

    // The input network changes with the amount of feedback up to 0.7 and stays as it is beyond
    // that.
    const double turn = std::min(std::abs(feedback) / 0.7, 1.0);
    const double r = 270000 - 243000 * turn;
    const double zero = 5466.37121724624 * turn;
    const double sum = (300000 * zero * r + 75398223.68615504 * r + 7539822368615.503) / (300000 * r + 2e10);
    const double product = 75398223.68615504 * zero * r / (300000 * r + 2e10);
    // The poles are the roots of s² - sum s + product with their signs turned, upper being the
    // larger one.
    const double upper = (sum + std::sqrt(sum * sum - 4 * product)) / 2;
    // The lower pole is kept at 50 Hz or above. Without feedback, zero and product are 0, so upper
    // is about 276 and lower goes from 0 to 314. The numerator of input then holds the same s +
    // 314, which cancels, and a plain high-pass at 276 rad/s, or 44 Hz, is left.
    const double lower = std::max(sum - upper, 100 * std::numbers::pi);
    const Complex poles = (s + upper) * (s + lower);
    const Complex input = (s + zero) * (s + lower - (sum - upper)) / poles;
    const Complex returned = (sum * s + upper * lower) / poles;
    // The outer loop returns the chain's output one sample late, while the loop inside chain has
    // no delay. More feedback lowers the level: at 0.4 the factor is 1.5 - 0.54 = 0.96.
    return (1.5 - 1.35 * std::abs(feedback)) * input * chain / (1.0 + feedback * delay * returned * chain);
}

// The first four are what the phaser is set to, and feedback is what should come of them. Color 0
// has none whatever the amount, with color 1 it equals the amount but stops at 0.85, and invert
// turns its sign.
struct Setting {
    float color;
    float amount;
    float invert;
    int stages;
    double feedback;
};

class PhaserResponse : public testing::TestWithParam<Setting> {};

INSTANTIATE_TEST_SUITE_P(Settings, PhaserResponse,
                         testing::Values(Setting{0, 1, 0, 2, 0}, Setting{1, 0.05f, 0, 20, 0.05},
                                         Setting{1, 0.4f, 0, 5, 0.4}, Setting{1, 1, 0, 5, 0.85},
                                         Setting{1, 0.3f, 1, 4, -0.3}, Setting{1, 0.4f, 0, 0, 0.4}));

TEST_P(PhaserResponse, IsThatOfAllPassesWithFeedback) {
    const auto [color, amount, invert, stages, feedback] = GetParam();
    // The half added to the stage count puts the value in the middle of its step, where rounding
    // can't tip it into the next one.
    CoreRig<StonedPhaser> rig({{Color, color},
                               {FeedbackAmount, amount},
                               {FeedbackInvert, invert},
                               {Stages, (static_cast<float>(stages) + 0.5f) / 20},
                               {SweepLow, 1},
                               {SweepHigh, 0.5f},
                               {StereoSpread, 0.5f},
                               {Mix, 0.5f}});
    freeze(rig);
    rig.run(Signal(1));
    const Signal response = rig.run(impulse(24000)).left;

    const double lowHz = (color > 0 ? 93 : 307) * 5;
    const double highHz = color > 0 ? 2960 : 8500;
    const double u = -std::log2(highHz / lowHz) / 10;
    // This polynomial stands in for 2 to the power of 5u, and runs a little high. For a sweep from
    // 465 to 2960 Hz, u is -0.267 and the corner comes to about 492 Hz instead of 465.
    const double power = std::pow(((0.1097045 * u + 0.37984833) * u + 0.8768084) * u + 1.0119737, 4) + 0.0042635705;
    // Feedback shifts the mix towards the wet side: at 0.4, a Mix of 0.5 gives 0.7 wet.
    const double wet = (1 + std::abs(feedback)) / 2;
    for (const double hz : {60.0, 300.0, 1000.0, 4000.0, 15000.0}) {
        const Complex path = wetResponse(hz, power * std::sqrt(lowHz * highHz), stages, feedback);
        EXPECT_LT(std::abs(spectrumAt(response, hz, 48000) - (1 - wet + wet * path)), 5e-3) << hz;
    }
}

TEST(Phaser, FullSpreadSweepsTheSidesInOppositionUpToTheHighLimit) {
    const auto sweepOf = [](float spread) {
        return CoreRig<StonedPhaser>(
            {{Color, 1}, {Stages, 0.05f}, {SweepHigh, 0.5f}, {Rate, 0.5f}, {StereoSpread, spread}, {Mix, 0.4f}});
    };
    const Signal tone = sine(2960, 48000, 72000);

    // At 1 Hz, half a cycle is 24000 frames, and a whole number of the tone's.
    const StereoSignal apart = sweepOf(1).run(tone);
    // The left side's third half-cycle must match the right side's second. The first is left out
    // of the comparison.
    EXPECT_LT(largestDifference(std::span(apart.left).last(24000), std::span(apart.right).subspan(24000, 24000)), 1e-3);

    // One stage inverts the signal at its corner, and the mix leaves 0.6 - 0.4 x 1.5 of it.
    const StereoSignal together = sweepOf(0.5f).run(tone);
    EXPECT_LT(peakOf(std::span(together.left).subspan(23950, 100)), 0.05);
    // After a full cycle the corner is back at the low end, far below the tone. The stage then
    // turns it by nearly a whole cycle, and 0.6 + 0.4 x 1.5 = 1.2 of it comes through.
    EXPECT_GT(peakOf(std::span(together.left).subspan(47950, 100)), 1.1);
}

TEST(Phaser, ASettingAtAnyFrameTakesEffectThereAndTheSweepGoesOnFromThere) {
    const auto phaser = [] {
        return CoreRig<StonedPhaser>({{Color, 1}, {Stages, 0.25f}, {Rate, 1}, {StereoSpread, 0.8f}, {Mix, 1}});
    };
    auto steady = phaser();
    auto touched = phaser();
    for (unsigned frames = 1; frames < 40; ++frames) {
        // Growing run lengths put this setting at frames 0, 1, 3, 6 and so on, and so at many
        // places between two control ticks.
        touched->setParameter(Rate, 1);
        const StereoSignal heard = touched.run(noise(frames, frames));
        ASSERT_EQ(largestDifference(heard.right, steady.run(noise(frames, frames)).right), 0) << frames;
        ASSERT_EQ(touched->getParameter(RateIndicator), steady->getParameter(RateIndicator)) << frames;
    }
    touched->setParameter(Rate, 0.5f);
    EXPECT_GT(largestDifference(touched.run(noise(4000, 1)).left, steady.run(noise(4000, 1)).left), 0.01);
}

TEST(Phaser, SoundsTheSameInRunsOfAnyLengthAsFrameByFrameAlsoWhileTheSweepMoves) {
    const auto phaser = [] {
        return CoreRig<StonedPhaser>(
            {{Color, 1}, {FeedbackAmount, 0.6f}, {Stages, 0.25f}, {Rate, 0.9f}, {StereoSpread, 0.8f}, {Mix, 0.7f}});
    };
    constexpr std::size_t frames = 3000;
    constexpr std::size_t sweepMoves = 1000;
    const Signal left = noise(frames, 1);
    const Signal right = noise(frames, 2);

    const auto part = [](const Signal& signal, std::size_t begin, std::size_t end) {
        return Signal(signal.begin() + begin, signal.begin() + end);
    };
    auto frameByFrame = phaser();
    StereoSignal expected = frameByFrame.run(part(left, 0, sweepMoves), part(right, 0, sweepMoves));
    frameByFrame->setParameter(SweepLow, 0.8f);
    const StereoSignal rest = frameByFrame.run(part(left, sweepMoves, frames), part(right, sweepMoves, frames));
    expected.left.insert(expected.left.end(), rest.left.begin(), rest.left.end());
    expected.right.insert(expected.right.end(), rest.right.begin(), rest.right.end());

    auto inRuns = phaser();
    std::vector<DSP::StereoFrame> heard(frames);
    for (std::size_t frame = 0; frame < frames; ++frame)
        heard[frame] = {left[frame], right[frame]};
    // Runs of 1 to 23 frames, which end at every control tick, as the delay's do.
    std::size_t length = 0;
    for (std::size_t first = 0; first < frames;) {
        if (first == sweepMoves) inRuns->setParameter(SweepLow, 0.8f);
        const std::size_t nextTick = (first / CoreRig<StonedPhaser>::blockSize + 1) * CoreRig<StonedPhaser>::blockSize;
        // A run also has to end at frame 1000, so that the new SweepLow arrives at the same frame
        // as in the other phaser.
        const std::size_t end = std::min({first + length % 23 + 1, nextTick, sweepMoves > first ? sweepMoves : frames});
        inRuns->processRun(std::span(heard).subspan(first, end - first));
        if (end == nextTick) inRuns->controlTick();
        first = end;
        ++length;
    }
    for (std::size_t frame = 0; frame < frames; ++frame)
        ASSERT_EQ(heard[frame], (DSP::StereoFrame{expected.left[frame], expected.right[frame]})) << frame;
}

TEST(Phaser, FollowsTheTempoGivenInTheMiddleOfARunWhetherSyncedThenOrLater) {
    for (const float sync : {1.0f, 0.0f}) {
        SCOPED_TRACE(sync);
        const auto make = [sync] {
            auto rig = CoreRig<StonedPhaser>({{Color, 1}, {Stages, 0.25f}, {Rate, 0.9f}, {Sync, sync}, {Mix, 1}});
            rig->setTempo(120);
            return rig;
        };
        // A setting that changes nothing throws away what was planned ahead.
        expectTheTempoFollowedMidRun<StonedPhaser>(
            make, [](auto& rig) { rig->setParameter(Mix, 1); }, Sync, Rate);
    }
}

TEST(Phaser, ALongChainWithFullFeedbackStaysBoundedUnderTheFastestSweep) {
    CoreRig<StonedPhaser> rig({{Color, 1}, {FeedbackAmount, 1}, {Stages, 1}, {SweepHigh, 1}, {Rate, 1}, {Mix, 1}});
    EXPECT_LT(peakOf(rig.run(noise(48000, 1)).left), 100);
}

TEST(Phaser, FadesToDryAroundNewFeedbackAndEndsOnTheLastValue) {
    const auto phaser = [] {
        CoreRig<StonedPhaser> rig({{Color, 1}, {FeedbackAmount, 0.2f}, {Stages, 0.25f}, {SweepLow, 1}, {Mix, 1}});
        freeze(rig);
        return rig;
    };
    const Signal input = noise(24000, 1);
    const Signal steady = phaser().run(input).left;

    auto rig = phaser();
    rig->setParameter(FeedbackAmount, 0.8f);
    // Ending on the old feedback makes the steady phaser the reference: had 0.8 stuck, the last
    // 4000 frames would differ.
    rig->setParameter(FeedbackAmount, 0.2f);
    const Signal changed = rig.run(input).left;
    constexpr std::size_t bottom = 120 + 1440;
    // After 120 frames and a fade of 1440, only the input is heard although Mix is 1.
    EXPECT_LT(largestDifference(std::span(changed).subspan(bottom, 120), std::span(input).subspan(bottom, 120)), 1e-6);
    EXPECT_LT(largestDifference(std::span(changed).last(4000), std::span(steady).last(4000)), 1e-4);
}

} // namespace
} // namespace QV::TEST
