/*
 * Puts the delay through uses that should not change its sound, and through input and settings
 * that should not upset it. The first tests render the same signal in two ways and expect the same
 * bits, which works because each rig starts from the same seed. The next ones feed it bad samples,
 * bad parameters and an unusual order of calls. The last plays noise under random changes and
 * checks the level throughout, and at the end that sound still comes through.
 */
#include "DelayRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace QV::TEST {
namespace {

using enum DSP::DelayParam;

// Keeps many stages at work at once, so that a difference in any of them shows in the output.
// Tests add their own settings behind these.
const Settings busy{{Time, freeTime(30)}, {Feedback, 0.6f},    {Mix, 0.5f},          {LowCut, 0.3f},
                    {HighCut, 0.5f},      {Saturation, 0.4f},  {StereoSpread, 0.3f}, {ModulationMode, 0.625f},
                    {BucketAmount, 0.5f}, {TapeModDepth, 0.5f}};

TEST(DelayBlocks, TheirSizeMakesNoDifference) {
    for (const float rate : {48000.0f, 96000.0f, 144000.0f}) {
        for (const float style : {0.0f, 0.3f, 0.5f, 0.7f, 1.0f}) {
            const auto render = [&](int blockSize) {
                DelayRig rig(busy + Settings{{Style, style}}, rate);
                // 3001 frames are 23 control blocks and 57 frames, so the change of settings below
                // falls inside a block, with 71 frames left to the next tick.
                rig.play({noise(3001, 1), noise(3001, 2)}, blockSize);
                rig.set({{Time, freeTime(21)}, {HighCut, 0.2f}, {DiffusionAmount, 1}, {PingPong, 1}});
                return rig.play({noise(12000, 3), noise(12000, 4)}, blockSize).left;
            };
            // One call for each control block is the reference. Blocks of 37 do not divide 128, so
            // the rig shortens every fourth call to meet the tick.
            const Signal whole = render(128);
            EXPECT_EQ(render(1), whole) << rate << ' ' << style;
            EXPECT_EQ(render(37), whole) << rate << ' ' << style;
        }
    }
}

TEST(DelayBlocks, RunsAtRestSoundAsTheFramesDoOneByOne) {
    // The diffusers' amount, which only their style hears, keeps a control moving and so works each frame on its own.
    using DSP::valueOf;
    for (const DSP::DelayStyle style : {DSP::DelayStyle::Modern, DSP::DelayStyle::Tape, DSP::DelayStyle::Vintage}) {
        for (const DSP::ModulationMode mode : {DSP::ModulationMode::Phaser, DSP::ModulationMode::Filter}) {
            const auto render = [&](bool framesApart) {
                DelayRig rig({{Style, valueOf(style)},
                              {ModulationMode, valueOf(mode)},
                              {PingPong, 1},
                              {Feedback, 0.6f},
                              {Time, freeTime(40)}});
                Stereo output{noise(12800, 5), noise(12800, 6)};
                constexpr std::size_t block = DelayRig::controlBlock;
                for (std::size_t first = 0; first < output.left.size(); first += block) {
                    // Switches between two values from block to block, so that the control gets a
                    // new target every 128 frames.
                    if (framesApart) rig.set({{DiffusionAmount, first % (2 * block) == 0 ? 0.2f : 0.8f}});
                    rig.process(std::span(output.left).subspan(first, block),
                                std::span(output.right).subspan(first, block));
                }
                return output;
            };
            const Stereo atRest = render(false);
            const Stereo apart = render(true);
            EXPECT_EQ(apart.left, atRest.left) << static_cast<int>(style) << ' ' << static_cast<int>(mode);
            EXPECT_EQ(apart.right, atRest.right) << static_cast<int>(style) << ' ' << static_cast<int>(mode);
        }
    }
}

// Calls the core directly, with separate buffers and 8000 frames at once, though it was prepared
// for 128. No control tick runs in these calls, and the result must still equal that of the rig,
// which ticks.
TEST(DelayBlocks, SeparateMonoAndOversizedBuffersAllWork) {
    const Signal input = noise(8000, 1);
    const auto render = [&](float rate, int inputMode, int outputMode) {
        DelayRig rig(busy, rate);
        rig.core().setNumInputs(inputMode);
        rig.core().setNumOutputs(outputMode);
        Stereo out{Signal(8000), Signal(8000)};
        // In mono the second pointer is null, so the core must not touch it. Both inputs carry the
        // same signal, which is why a mono input must sound the same as a stereo one.
        const std::array inputs{input.data(), inputMode == 1 ? nullptr : input.data()};
        const std::array outputs{out.left.data(), outputMode == 1 ? nullptr : out.right.data()};
        // A call with no frames must leave the state as it was, or the comparison after it would
        // fail.
        rig.core().process(inputs.data(), outputs.data(), 0);
        rig.core().process(inputs.data(), outputs.data(), 8000);
        return out;
    };
    for (const float rate : {48000.0f, 96000.0f}) {
        const Stereo inPlace = DelayRig(busy, rate).play(input);
        EXPECT_EQ(render(rate, 0, 0).right, inPlace.right) << rate;
        EXPECT_EQ(render(rate, 1, 2).right, inPlace.right) << rate;
        // With a mono output only the left buffer is written, so that is the side to compare.
        EXPECT_EQ(render(rate, 2, 1).left, inPlace.left) << rate;
    }
}

TEST(DelayInput, ASampleThatIsNoNumberCountsAsSilence) {
    Signal clean = noise(9600, 1);
    Signal spoilt = clean;
    // The clean signal holds zeros where the other holds the bad samples. The last of those, 3e38,
    // is finite but far too loud, and must count as silence too. One that got into the feedback
    // loop would show in all that follows.
    std::ranges::fill_n(&clean[100], 4, 0.0f);
    std::ranges::copy(std::array{NAN, INFINITY, -INFINITY, 3e38f}, &spoilt[100]);
    for (const float rate : {48000.0f, 96000.0f})
        EXPECT_EQ(DelayRig(busy, rate).play(spoilt).left, DelayRig(busy, rate).play(clean).left) << rate;
}

TEST(DelayParameters, AreClampedAndNonsenseIsIgnored) {
    // Finite values are clamped to the range from 0 to 1. NaN and infinity are dropped, so the
    // time and the width keep what the rig gave them.
    DelayRig rig({{Mix, 7}, {Feedback, -1}, {Time, NAN}, {Width, INFINITY}});
    rig.core().setParameter(121, 1);
    EXPECT_EQ(rig.get(Mix), 1);
    EXPECT_EQ(rig.get(Feedback), 0);
    EXPECT_EQ(rig.get(Time), freeTime(500));
    EXPECT_EQ(rig.get(Width), 0.5f);
    EXPECT_EQ(rig.core().getParameter(121), 0);
    EXPECT_EQ(rig.core().getParameter(0xFFFFFFFF), 0);
    // A rate or block size that cannot be used is refused with false.
    EXPECT_FALSE(rig.core().prepare(NAN, 128));
    EXPECT_FALSE(rig.core().prepare(48000, 0));
}

// The core is never prepared here, only activated, so it must put silence in place of the noise
// and not pass its input through.
TEST(DelayLifeCycle, IsSilentUntilSetUpAndCanStartOverAfterARelease) {
    const auto core = std::make_unique<DSP::FXFDelay>();
    core->init();
    core->release();
    core->init();
    core->setParameter(ModulationMode, DSP::valueOf(DSP::ModulationMode::Chorus));
    core->activate();
    Signal left = noise(128, 1), right = left;
    const std::array channels{left.data(), right.data()};
    core->process(channels.data(), channels.data(), 128);
    EXPECT_LT(peakOf(left), 1e-6);
}

class DelayAtRandom : public testing::TestWithParam<unsigned> {};

// The output limiter holds +6 dB once its attack of 5 ms has passed; until then its hard clip at +14 dB takes the
// peaks of a sudden change. A limiter that did not hold would leave much more to the clip.
TEST_P(DelayAtRandom, ReachesTheHardClipOnlyWhileTheLimiterCatchesUp) {
    constexpr std::array rates{8000.0f, 22050.0f, 44100.0f, 48000.0f, 88000.0f, 96000.0f, 144000.0f};
    constexpr float hardClip = 5;
    // All choices come from this one generator, so the seed fixes the whole run, and adding or
    // moving a draw changes everything after it.
    std::mt19937 random(GetParam());
    // Reaches past both ends of the range, so that the clamping is put to use as well.
    const auto value = [&] { return std::uniform_real_distribution(-0.3f, 1.3f)(random); };
    DelayRig rig;
    float rate = 48000;
    std::size_t samples = 0;
    std::size_t clipped = 0;
    for (unsigned round = 0; round < 120; ++round) {
        // About one round in six changes 100 parameters while the core is inactive. The others
        // change up to 7 while it runs.
        const bool suspend = random() % 6 == 0;
        if (suspend) rig.core().deactivate();
        for (auto changes = suspend ? 100 : random() % 8; changes > 0; --changes)
            rig.core().setParameter(static_cast<std::uint32_t>(random() % DSP::delayParamCount), value());
        // Gives -120 to 520 bpm, so some tempos are not valid and must be ignored.
        rig.core().setTempo(value() * 400);
        if (suspend && random() % 3 == 0) rate = rates[random() % rates.size()];
        // Runs in each round, also on an active core, but the rate is a new one only after a
        // suspension.
        rig.core().prepare(rate, 128);
        if (suspend) rig.core().activate();

        const Stereo out = rig.play(noise(random() % 4000, round, 2));
        for (const Signal* side : {&out.left, &out.right}) {
            samples += side->size();
            // Written as a negation so that NaN, which compares false with everything, is counted
            // as well.
            clipped += std::ranges::count_if(*side, [](float sample) { return !(std::abs(sample) < hardClip); });
            // Above 88 kHz the resampler comes after the clip, and rings on clipped noise.
            if (rate > 88000) {
                ASSERT_LE(peakOf(*side), 2 * hardClip) << round;
            }
        }
    }
    EXPECT_LT(clipped, samples / 100);

    // The limiters would hide a loop that had gone to NaN, but not its silence.
    rig.core().deactivate();
    // Undoes the random values that could silence the output by themselves, such as no gain or a
    // deep ducker. A free time of 0.01 is 20 ms, so the echo comes early in the 24000 frames.
    rig.set({{InputGain, 1},
             {OutputGain, 1},
             {InputTrim, 1},
             {Mix, 1},
             {WetBalance, 0.5f},
             {DuckerDepth, 0},
             {ModulationMode, 0},
             {DualGroups, 0},
             {TimeMode, 1},
             {Time, 0.01f},
             {Offset, 0.5f}});
    rig.core().activate();
    EXPECT_GT(peakOf(rig.play(noise(24000, 1)).left), 1e-3);
}

// Six seeds, each a test of its own.
INSTANTIATE_TEST_SUITE_P(, DelayAtRandom, testing::Range(0u, 6u));

} // namespace
} // namespace QV::TEST
