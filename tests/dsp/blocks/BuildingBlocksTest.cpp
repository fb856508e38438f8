/*
 * Compares small signal-processing parts with values worked out apart from them: closed formulas,
 * fixed numbers and short sequences done by hand. Each part is driven alone, sample by sample or
 * block by block. The two block ramps share one fixture and must pass the same tests.
 */
#include "dsp/blocks/CountedRamp.h"
#include "dsp/blocks/LevelMeter.h"
#include "dsp/blocks/LinearRamp.h"
#include "dsp/blocks/OnePoleGlide.h"
#include "dsp/blocks/ParameterRamp.h"
#include "dsp/blocks/StateVariableFilter.h"
#include "dsp/tables/DbToGain.h"
#include "dsp/tables/NoiseTable.h"
#include "dsp/tables/Seed.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <numeric>

namespace QV::DSP {
namespace {

TEST(GainTable, FollowsTheDecibelScaleAndHoldsAtItsEnds) {
    EXPECT_EQ(dbToGain(0), 1);
    EXPECT_EQ(dbToGain(-121), 0);
    EXPECT_EQ(dbToGain(121), 1 << 20);
    EXPECT_EQ(dbToGain(1e9f), 1 << 20);
    // Not a number must come out as silence.
    EXPECT_EQ(dbToGain(NAN), 0);
    // The step of 0.37 lands mostly between whole decibels. Dividing by the exact gain makes the
    // tolerance relative, so it is as strict at -120 dB as at 120.
    for (float db = -120; db < 120; db += 0.37f)
        EXPECT_NEAR(dbToGain(db) / std::pow(10, db / 20), 1, 3e-5) << db;
}

TEST(NoiseTable, IsUniformAndTheSameInEveryRun) {
    ASSERT_EQ(noiseTable.size(), 576000u);
    EXPECT_FLOAT_EQ(noiseTable[0], 0.0624463633f);
    EXPECT_LT(std::ranges::max(noiseTable), 1);
    EXPECT_NEAR(std::accumulate(noiseTable.begin(), noiseTable.end(), 0.0) / 576000, 0.5, 0.002);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(noiseTable.data()) % 64, 0u);
}

TEST(Seed, IsTheCounterSpreadOverTheRange) {
    // The counter is shared state, so it is set here to make the sequence independent of what ran
    // before.
    seedCounter = 1;
    EXPECT_EQ(nextSeed(), 2654289788u);
    EXPECT_EQ(nextSeed(), 1013612280u);
}

TEST(StateVariableFilter, IsTheBilinearTwoPoleAtTheSeriesCutOff) {
    constexpr double damping = 0.8;
    StateVariableFilter filter;
    filter.setDampingFromResonance(0.6f);
    filter.setFrequency(15000, 1, 48000);
    TEST::Signal low, band, high;
    for (const float sample : TEST::impulse(500)) {
        const auto outputs = filter.tick(sample);
        low.push_back(outputs.low);
        band.push_back(outputs.band);
        high.push_back(outputs.high);
    }

    const double angle = std::numbers::pi * 15000 / 48000;
    // The first three terms of the tangent's series. At 15000 Hz they give about 1.419 where the
    // tangent is about 1.497, so the exact tangent would put the expected cut-off in the wrong
    // place.
    const double warp = angle + std::pow(angle, 3) / 3 + 2 * std::pow(angle, 5) / 15;
    for (const double hz : {100, 8000, 15000, 20000}) {
        // The test frequency itself is warped with the true tangent, as the bilinear transform
        // does, and scaled so that the cut-off lies at 1.
        const std::complex<double> s(0, std::tan(std::numbers::pi * hz / 48000) / warp);
        const std::complex<double> lowPass = 1.0 / (s * s + damping * s + 1.0);
        EXPECT_LT(std::abs(TEST::spectrumAt(low, hz, 48000) - lowPass), 1e-5) << hz;
        EXPECT_LT(std::abs(TEST::spectrumAt(band, hz, 48000) - s * lowPass), 1e-5) << hz;
        EXPECT_LT(std::abs(TEST::spectrumAt(high, hz, 48000) - s * s * lowPass), 1e-5) << hz;
    }
}

TEST(OnePoleGlide, LandsExactlyAndSaysSoOnce) {
    OnePoleGlide<double> glide;
    // Each step halves the distance. After 0.9375 only 0.0625 is left, less than 0.1, so the fifth
    // step jumps to the target.
    glide.setResponse(0.5, 0.1);
    glide.setTarget(1);
    for (const double expected : {0.5, 0.75, 0.875, 0.9375}) {
        EXPECT_FALSE(glide.step());
        EXPECT_EQ(glide.value(), expected);
    }
    EXPECT_TRUE(glide.step());
    EXPECT_EQ(glide.value(), 1);
    EXPECT_FALSE(glide.step());
}

TEST(CountedRamp, RestartsFromWhereItIsWithItsFullLength) {
    CountedRamp<float> ramp;
    // 1000 ms at 4 steps a second make a ramp of four steps.
    ramp.setLengthMs(1000, 4, 0.001f);
    ramp.setTarget(0);
    EXPECT_FALSE(ramp.isActive());
    ramp.setTarget(1);
    ramp.step();
    ramp.step();
    // The ramp stands at 0.5 here. The way to -0.5 is again spread over four steps, so each takes
    // 0.25.
    ramp.setTarget(-0.5f);
    for (const float expected : {0.25f, 0.0f, -0.25f}) {
        EXPECT_FALSE(ramp.step());
        EXPECT_EQ(ramp.value(), expected);
    }
    EXPECT_TRUE(ramp.step());
    EXPECT_EQ(ramp.value(), -0.5f);
}

TEST(LevelMeter, RisesAtOnceAndFallsByEIn150Ms) {
    LevelMeter meter;
    meter.prepare(48000);
    for (int i = 0; i < 96; ++i)
        meter.follow({-0.5f, 0});
    EXPECT_NEAR(meter.leftDb(), -6.0206, 1e-3);
    EXPECT_EQ(meter.rightDb(), -100);
    for (int i = 0; i < 7200; ++i)
        meter.follow({});
    // 7200 samples are 150 ms at 48000 Hz, and a fall by the factor e is 8.6859 dB.
    EXPECT_NEAR(meter.leftDb(), -6.0206 - 8.6859, 1e-3);
}

template <typename Ramp>
class BlockRamp : public testing::Test {
protected:
    // 0.03 s at 1000 Hz are 30 samples, or three blocks of ten.
    BlockRamp() { ramp.prepare(1000, 10, 0.03f); }

    void runBlock() {
        // The tick comes first because a request takes effect only there; advancing alone leaves
        // the value as it was.
        ramp.tick();
        for (int i = 0; i < 10; ++i)
            ramp.advance();
    }

    Ramp ramp;
};

using BlockRamps = testing::Types<ParameterRamp<4>, LinearRamp<4>>;
TYPED_TEST_SUITE(BlockRamp, BlockRamps, );

TYPED_TEST(BlockRamp, StartsAtTheNextTickAndLandsExactly) {
    auto& ramp = this->ramp;
    ramp.request(1, 0.7f);
    ramp.advance();
    EXPECT_EQ(ramp[1], 0);
    for (int block = 1; block <= 3; ++block) {
        this->runBlock();
        EXPECT_NEAR(ramp[1], 0.7 * block / 3, 1e-6);
        EXPECT_EQ(ramp.state(), block == 1 ? RampState::Started : RampState::Ramping);
    }
    this->runBlock();
    // After three blocks the value is there within rounding, but the state is still ramping. The
    // fourth tick sets the exact target and reports the landing.
    EXPECT_EQ(ramp[1], 0.7f);
    EXPECT_EQ(ramp[0], 0);
    EXPECT_TRUE(ramp.hasLanded());
    this->runBlock();
    EXPECT_EQ(ramp.state(), RampState::Idle);
}

TYPED_TEST(BlockRamp, ANewRequestRestartsItAndAnIdleOneLandsAtOnce) {
    auto& ramp = this->ramp;
    // The ramp is already at 0, so there is no way to go and the next tick lands.
    ramp.request(0, 0);
    ramp.tick();
    EXPECT_TRUE(ramp.hasLanded());

    ramp.request(0, 0.9f);
    this->runBlock();
    ramp.request(0, 0);
    this->runBlock();
    // One block towards 0.9 leads to 0.3. The new request takes three full blocks back to 0, and
    // the first of them leaves 0.2.
    EXPECT_NEAR(ramp[0], 0.2, 1e-6);
}

} // namespace
} // namespace QV::DSP
