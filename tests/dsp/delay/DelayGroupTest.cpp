#include "dsp/delay/network/DelayGroup.h"
#include "dsp/tables/Seed.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <utility>

namespace QV::DSP {
namespace {

using namespace TEST;

constexpr float rate = 48000;

/// A group set up as the delay sets up its single one, with both cuts on and a short loop that the limiter holds: in
/// its reduced form where `bare`, and otherwise with the phaser in its chains too.
struct PlayedGroup {
    PlayedGroup(DelayStyle style, bool bare) {
        network.init();
        network.setStyle(style);
        network.prepare(rate, 128);
        setDelayDefaults(network.limiter());
        network.limiter().activate();
        for (ModulationChain* chain : network.chains()) {
            chain->setShelf(0.7f);
            chain->setHighPass(0.3f);
            if (!bare) chain->setEffect(ModulationMode::Phaser);
        }
        network.setTimes({.timeMs = 3.5, .offset = 0.5}, Compensation::None);
        network.setFeedback(1, false);
        network.setReduced(bare);
        network.resetVoices();
    }

    DelayGroup::Rings rings;
    const LineModulation modulation;
    DelayGroup network{rings, modulation};
};

/// Plays loud noise through two groups alike, one always on the general path and the other on the steady path for
/// `form` whenever it is steady, and expects the same bits from both.
template <SteadyForm form>
void expectTheSteadyPathToPlayAsTheGeneralOne() {
    SCOPED_TRACE(testing::Message() << "style " << static_cast<int>(form.style) << ", bare " << form.bare);
    // With the same noise.
    const auto makeGroup = [] {
        seedCounter = 1;
        return std::make_unique<PlayedGroup>(form.style, form.bare);
    };
    const std::unique_ptr<PlayedGroup> general = makeGroup();
    const std::unique_ptr<PlayedGroup> steady = makeGroup();
    constexpr float fade = 0.9f;
    constexpr float firstTapLevel = form.bare ? 0 : 0.7f;

    const Signal input = noise(24000, 1, 2);
    std::vector<std::uint64_t> expected, played;
    Signal output;
    std::size_t steadyFrames = 0;
    for (const float sample : input) {
        const StereoFrame frame{sample, -0.5f * sample};
        const StereoFrame generalOutput = general->network.process(frame, fade, firstTapLevel);
        const bool isSteady = form.bare ? steady->network.isBare() : steady->network.isSteady();
        steadyFrames += isSteady;
        const StereoFrame steadyOutput = isSteady ? steady->network.processSteady<form>(frame, fade, firstTapLevel)
                                                  : steady->network.process(frame, fade, firstTapLevel);
        expected.push_back(std::bit_cast<std::uint64_t>(generalOutput));
        played.push_back(std::bit_cast<std::uint64_t>(steadyOutput));
        output.push_back(generalOutput.right);
    }
    EXPECT_GT(steadyFrames, input.size() / 2);
    EXPECT_GT(rmsOf(output), 0.1);
    EXPECT_EQ(played, expected);
}

template <bool bare, std::size_t... styles>
void expectInStyles(std::index_sequence<styles...>) {
    (expectTheSteadyPathToPlayAsTheGeneralOne<SteadyForm{static_cast<DelayStyle>(styles), bare}>(), ...);
}

TEST(DelayGroup, PlaysTheSameOnTheSteadyPathInEveryStyleAndForm) {
    expectInStyles<false>(std::make_index_sequence<delayStyleCount>());
    // Every style but the last, Diffusion, whose chains always hold the diffuser.
    static_assert(static_cast<int>(DelayStyle::Diffusion) == delayStyleCount - 1);
    expectInStyles<true>(std::make_index_sequence<delayStyleCount - 1>());
}

} // namespace
} // namespace QV::DSP
