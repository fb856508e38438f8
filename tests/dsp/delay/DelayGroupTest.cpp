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

/// A group set up as the delay sets up its single one, with both cuts on and a short loop that the limiter holds.
struct PlayedGroup {
    explicit PlayedGroup(DelayStyle style) {
        network.init();
        network.setStyle(style);
        network.prepare(rate, 128);
        setDelayDefaults(network.limiter());
        network.limiter().activate();
        for (ModulationChain* chain : network.chains()) {
            chain->setShelf(0.7f);
            chain->setHighPass(0.3f);
        }
        network.setTimes({.timeMs = 3.5, .offset = 0.5}, Compensation::None);
        network.setFeedback(1, false);
        network.resetVoices();
    }

    DelayGroup::Rings rings;
    const LineModulation modulation;
    DelayGroup network{rings, modulation};
};

/// Plays loud noise through two groups alike, one always on the general path and the other on the steady path for
/// `style` whenever it is steady, and expects the same bits from both.
template <DelayStyle style>
void expectTheSteadyPathToPlayAsTheGeneralOne() {
    SCOPED_TRACE(testing::Message() << "style " << static_cast<int>(style));
    // With the same noise.
    const auto makeGroup = [] {
        seedCounter = 1;
        return std::make_unique<PlayedGroup>(style);
    };
    const std::unique_ptr<PlayedGroup> general = makeGroup();
    const std::unique_ptr<PlayedGroup> steady = makeGroup();
    constexpr float fade = 0.9f;
    constexpr float firstTapLevel = 0.7f;

    const Signal input = noise(24000, 1, 2);
    std::vector<std::uint64_t> expected, played;
    Signal output;
    std::size_t steadyFrames = 0;
    for (const float sample : input) {
        const StereoFrame frame{sample, -0.5f * sample};
        const StereoFrame generalOutput = general->network.process(frame, fade, firstTapLevel);
        const bool isSteady = steady->network.isSteady();
        steadyFrames += isSteady;
        const StereoFrame steadyOutput = isSteady ? steady->network.processSteady<style>(frame, fade, firstTapLevel)
                                                  : steady->network.process(frame, fade, firstTapLevel);
        expected.push_back(std::bit_cast<std::uint64_t>(generalOutput));
        played.push_back(std::bit_cast<std::uint64_t>(steadyOutput));
        output.push_back(generalOutput.right);
    }
    EXPECT_GT(steadyFrames, input.size() / 2);
    EXPECT_GT(rmsOf(output), 0.1);
    EXPECT_EQ(played, expected);
}

template <std::size_t... styles>
void expectInEveryStyle(std::index_sequence<styles...>) {
    (expectTheSteadyPathToPlayAsTheGeneralOne<static_cast<DelayStyle>(styles)>(), ...);
}

TEST(DelayGroup, PlaysTheSameOnTheSteadyPathInEveryStyle) {
    expectInEveryStyle(std::make_index_sequence<delayStyleCount>());
}

} // namespace
} // namespace QV::DSP
