/*
 * Feeds the limiter signals whose gain can be worked out by hand and compares the output with
 * that. A CoreRig takes the settings first and the signals after, and later runs on the same rig
 * carry on from the state the earlier ones left. Timing is checked in decibels, where the gain
 * reduction decays exponentially and 1/e of it is left after one time constant.
 */
#include "dsp/cores/Limiter.h"

#include "CoreRig.h"

namespace QV::TEST {
namespace {

using DSP::Limiter;
using enum DSP::LimiterParam;

double decibels(double gain) {
    return 20 * std::log10(gain);
}

TEST(Limiter, LeavesAQuietSignalUntouchedEvenAroundNonFiniteSamples) {
    CoreRig<Limiter> rig({{InputGain, 1}, {OutputGain, 1}});
    Signal expected = noise(4000, 1, 0.9f);
    Signal input = expected;
    input[100] = NAN;
    input[200] = -INFINITY;
    // Non-finite samples come out as 0, and the exact comparison shows that they leave no mark on
    // the gain of later samples.
    expected[100] = expected[200] = 0;
    EXPECT_EQ(largestDifference(rig.run(input).left, expected), 0);
}

TEST(Limiter, PullsBothSidesDownIn5MsAndLetsGoInTheReleaseTime) {
    CoreRig<Limiter> rig({{InputGain, 1}, {OutputGain, 1}, {Release, 0.1f / 6}});
    const StereoSignal loud = rig.run(Signal(4800, 0.5f), Signal(4800, -4));
    EXPECT_EQ(loud.right.front(), -2.5f);
    // Frame 239 completes 240 frames, 5 ms at 48 kHz. The input is 12.04 dB too loud, and 12.04 /
    // e = 4.43 dB of that remain.
    EXPECT_NEAR(decibels(-loud.right[239]), decibels(4) / std::numbers::e, 0.02);
    EXPECT_NEAR(loud.right.back(), -1, 1e-4);
    EXPECT_NEAR(loud.left.back(), 0.125, 1e-4);

    rig->reset();
    // The reduction outlives the reset: after 4800 frames, or 0.1 s, 4.43 dB of it are still
    // there.
    EXPECT_NEAR(decibels(rig.run(Signal(4800, 1)).left.back()), -decibels(4) / std::numbers::e, 0.02);
}

TEST(Limiter, QuietStretchesCountForTheFollowersThoughTheyPassUntouched) {
    CoreRig<Limiter> rig({{InputGain, 1}, {OutputGain, 1}, {Release, 0.001f}});
    double holdDb = 0;
    for (std::size_t quietFrames = 50; quietFrames < 70; ++quietFrames) {
        Signal input = noise(quietFrames, 1, 0.9f);
        input.resize(quietFrames + 20, 2);
        rig.run(input);
        for (const float sample : input) {
            const double levelDb = decibels(std::abs(sample));
            // The model follows the level with a 240-frame attack and a 288-frame release, also
            // where the output passes unchanged.
            holdDb += (levelDb - holdDb) / (levelDb > holdDb ? 240 : 288);
        }
    }
    const double expectedDb = decibels(2) + (holdDb - decibels(2)) * std::pow(1 - 1.0 / 240, 240);
    EXPECT_NEAR(decibels(2 / rig.run(Signal(240, 2)).left.back()), expectedDb, 0.002);
}

TEST(Limiter, RampsItsGainIn20Ms) {
    CoreRig<Limiter> rig({{InputGain, 1}, {OutputGain, 1}});
    rig.run(Signal(120, 0.5f));
    rig->setParameter(OutputGain, 0.5f);
    // The first 120 frames keep the old gain. Halfway through the 960-frame ramp from 1 to 0.1 it
    // is 0.55.
    EXPECT_NEAR(rig.run(Signal(120 + 480, 0.5f)).left.back(), 0.5 * 0.55, 1e-4);
    EXPECT_NEAR(rig.run(Signal(1000, 0.5f)).left.back(), 0.5 * 0.1, 1e-5);
}

TEST(Limiter, PeakModeHoldsTheCeilingFromTheFirstSample) {
    CoreRig<Limiter> rig({{InputGain, 1}, {OutputGain, 0.5f}, {PeakMode, 1}});
    Signal rising(4000);
    for (std::size_t frame = 0; frame < rising.size(); ++frame)
        rising[frame] = std::exp2(static_cast<float>(frame) / 400);
    EXPECT_LT(largestDifference(rig.run(rising).left, Signal(4000, 0.1f)), 1e-5);
}

TEST(Limiter, RemembersALongOverloadForSeconds) {
    constexpr std::size_t second = 2000;
    CoreRig<Limiter> rig({{InputGain, 1}, {OutputGain, 1}}, second);
    rig.run(Signal(15 * second, 10));
    // In 15 s the slow memory takes up 1 - 1/e of 20 dB, or 12.64 dB, and 3 s later 1/e of that is
    // left, 4.65 dB.
    const double expectedDb = -20 * (1 - 1 / std::numbers::e) / std::numbers::e;
    EXPECT_NEAR(decibels(rig.run(Signal(3 * second, 1)).left.back()), expectedDb, 0.05);
}

TEST(Limiter, TakesHalfwayAsPeakModeButNotAsSideChain) {
    CoreRig<Limiter> rig({{SideChain, 0.5f}, {PeakMode, 0.5f}});
    EXPECT_EQ(rig->getParameter(SideChain), 0);
    EXPECT_EQ(rig->getParameter(PeakMode), 1);
}

TEST(Limiter, ListensToTheSideChainThroughTheInputGain) {
    CoreRig<Limiter> rig({{InputGain, 0.5f}, {OutputGain, 1}, {SideChain, 1}, {PeakMode, 1}});
    std::array samples{0.02f, 0.04f, 0.0f, 0.4f};
    const std::array channels{&samples[0], &samples[1], &samples[2], &samples[3]};
    rig->process(channels.data(), channels.data(), 1);
    // The input gain raises signal and side-chain alike and so cancels out: 0.02 / 0.4 = 0.05.
    EXPECT_NEAR(samples[0], 0.05, 1e-5);
    EXPECT_NEAR(samples[1], 0.1, 1e-5);
}

} // namespace
} // namespace QV::TEST
