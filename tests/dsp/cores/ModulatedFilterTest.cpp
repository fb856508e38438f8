#include "dsp/cores/ModulatedFilter.h"

#include "CoreRig.h"

#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

namespace QV::TEST {
namespace {

using DSP::ModulatedFilter;
using enum DSP::ModulatedFilterParam;

constexpr double middleHz = 622.254;

TEST(ModulatedFilter, EachModeHasItsAnalogueResponse) {
    constexpr double damping = 0.5;
    for (std::size_t mode = 0; mode < 6; ++mode) {
        CoreRig<ModulatedFilter> rig({{Cutoff, 0.5f}, {Resonance, 0.75f}, {Mode, static_cast<float>(mode) / 5}});
        const Signal response = rig.run(impulse(4000)).right;
        for (const double hz : {100.0, middleHz, 5000.0}) {
            const auto warped = [](double f) { return std::tan(std::numbers::pi * f / 48000); };
            const std::complex s(0.0, warped(hz) / warped(middleHz));
            const std::array<std::complex<double>, 6> numerators{1.0,         s * s,       damping * s,
                                                                 1.0 - s * s, 1.0 + s * s, s * s - 1.0};
            const std::complex expected = numerators[mode] / (s * s + damping * s + 1.0);
            EXPECT_LT(std::abs(spectrumAt(response, hz, 48000) - expected), 1e-3) << mode << " at " << hz;
        }
    }
}

TEST(ModulatedFilter, SweepsInSemitonesWithTheRightSideOffset) {
    // An octave each way in ten seconds; the left side starts at the top and the right at the bottom.
    CoreRig<ModulatedFilter> rig({{Cutoff, 0.5f}, {Resonance, 1}, {Depth, 0.2f}, {Rate, 0}, {StereoPhase, 1}});
    for (const double octaves : {1.0, 0.5, 0.0, -0.5}) {
        rig->reset();
        EXPECT_NEAR(rig->getParameter(RateIndicator), octaves == 1 ? 0.5 : (octaves + 1) / 2, 1e-3);
        const StereoSignal ringing = rig.run(impulse(60000));
        EXPECT_NEAR(std::log2(frequencyOf(std::span(ringing.left).first(600), 48000) / middleHz), octaves, 0.01);
        EXPECT_NEAR(std::log2(frequencyOf(std::span(ringing.right).first(600), 48000) / middleHz), -octaves, 0.01);
    }
    rig->deactivate();
    EXPECT_EQ(rig->getParameter(RateIndicator), 0);
}

TEST(ModulatedFilter, AChangeTakesEffectAtTheNextFrameAndTheSweepGoesOnFromThere) {
    const auto filter = [] {
        return CoreRig<ModulatedFilter>({{Cutoff, 0.5f}, {Depth, 1}, {Rate, 1}, {StereoPhase, 0.3f}});
    };
    auto steady = filter();
    auto touched = filter();
    for (unsigned frames = 1; frames < 100; ++frames) {
        touched->setParameter(Depth, 1);
        ASSERT_EQ(largestDifference(touched.run(noise(frames, frames)).right, steady.run(noise(frames, frames)).right),
                  0);
    }
    touched->setParameter(Depth, 0);
    EXPECT_NE(touched.run(impulse(1)).left, steady.run(impulse(1)).left);
}

TEST(ModulatedFilter, ANewResonanceTakesEffectAtTheNextFrame) {
    const auto filter = [] { return CoreRig<ModulatedFilter>({{Cutoff, 0.5f}, {Depth, 1}, {Rate, 1}}); };
    auto inOneGo = filter();
    auto frameByFrame = filter();
    const Signal before = noise(37, 1);
    inOneGo.run(before);
    frameByFrame.run(before);

    inOneGo->setParameter(Resonance, 0.9f);
    frameByFrame->setParameter(Resonance, 0.9f);
    const Signal after = noise(100, 2);
    const Signal heard = inOneGo.run(after).left;
    for (std::size_t frame = 0; frame < after.size(); ++frame) {
        // A setting that changes nothing throws away any tuning worked out ahead.
        frameByFrame->setParameter(Depth, 1);
        ASSERT_EQ(frameByFrame.run(Signal{after[frame]}).left[0], heard[frame]) << frame;
    }
}

TEST(ModulatedFilter, FollowsTheTempoGivenInTheMiddleOfARunWhetherSyncedThenOrLater) {
    for (const float sync : {1.0f, 0.0f}) {
        SCOPED_TRACE(sync);
        const auto make = [sync] {
            auto rig = CoreRig<ModulatedFilter>({{Cutoff, 0.5f}, {Depth, 1}, {Rate, 1}, {Sync, sync}});
            rig->setTempo(120);
            return rig;
        };
        // A setting that changes nothing throws away what was planned ahead.
        expectTheTempoFollowedMidRun<ModulatedFilter>(
            make, [](auto& rig) { rig->setParameter(Depth, 1); }, Sync, Rate);
    }
}

TEST(ModulatedFilter, PlaysTheSameBitsWhetherItPlansItsSweepOrTakesTheTwinsPlan) {
    const std::array<std::pair<DSP::ModulatedFilterParam, float>, 4> settings{
        {{Cutoff, 0.4f}, {Resonance, 0.5f}, {Depth, 0.6f}, {StereoPhase, 0.3f}}};
    const auto filter = [&] {
        CoreRig<ModulatedFilter> rig({{Rate, 1}});
        for (const auto& [param, value] : settings)
            rig->setParameter(param, value);
        return rig;
    };
    auto alone = filter();
    auto twinned = filter();
    auto twin = filter();

    struct Stretch {
        std::string_view what;
        /// Made on the first frame, and with `again` on every seventh.
        std::pair<DSP::ModulatedFilterParam, float> twinsSetting;
        bool again = false;
        bool aFrameAhead = false;
    };
    // But for the first, the twin stands elsewhere in each, at least now and then, and its plans are no use.
    const std::array<Stretch, 7> stretches{{
        {"in step", {Depth, 0.6f}},
        {"with plans dropped apart", {Depth, 0.6f}, true},
        {"deeper", {Depth, 0.7f}},
        // As far from the top as the settings' cut-off is from the bottom, and so with the same room to sweep.
        {"higher", {Cutoff, 0.6f}},
        {"more resonant", {Resonance, 0.6f}},
        {"with its right side further on", {StereoPhase, 0.4f}},
        {"a frame ahead", {Depth, 0.6f}, false, true},
    }};
    for (unsigned seed = 0; const Stretch& stretch : stretches) {
        SCOPED_TRACE(stretch.what);
        // All start from the same settings, with their plans dropped at the same frame.
        for (auto* rig : {&alone, &twinned, &twin})
            for (const auto& [param, value] : settings)
                (*rig)->setParameter(param, value);
        if (stretch.aFrameAhead) twin->processFrame({});

        const Signal input = noise(300, ++seed);
        for (std::size_t frame = 0; frame < input.size(); ++frame) {
            if (frame == 0 || (stretch.again && frame % 7 == 0))
                twin->setParameter(stretch.twinsSetting.first, stretch.twinsSetting.second);
            const DSP::StereoFrame in{input[frame], -input[frame]};
            twin->processFrame(in);
            const DSP::StereoFrame heard = twinned->processFrame(in, twin.operator->());
            const DSP::StereoFrame expected = alone->processFrame(in);
            ASSERT_EQ(std::bit_cast<std::uint64_t>(heard), std::bit_cast<std::uint64_t>(expected)) << frame;
        }
    }
}

TEST(ModulatedFilter, FadesBetweenModesAndKeepsOnlyTheLastOneWaiting) {
    // A constant comes out as 1 from the low-pass, 0 from the high- and band-pass, and -1 from the last mode.
    CoreRig<ModulatedFilter> rig({{Cutoff, 0.5f}, {Mode, 0}});
    rig.run(Signal(2400, 1));
    rig->setParameter(Mode, 0.2f);
    EXPECT_NEAR(rig.run(Signal(120 + 480, 1)).left.back(), 0.75, 1e-3);

    rig->setParameter(Mode, 0.4f);
    rig->setParameter(Mode, 1);
    EXPECT_NEAR(rig.run(Signal(1440, 1)).left.back(), 0, 1e-3);
    EXPECT_NEAR(rig.run(Signal(120 + 960, 1)).left.back(), -0.5, 1e-3);
    EXPECT_NEAR(rig.run(Signal(2400, 1)).left.back(), -1, 1e-3);
}

} // namespace
} // namespace QV::TEST
