#include "ab/audio/PolyphaseResampler.h"

#include "ab/audio/AudioBlock.h"
#include "support/Signals.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace QV::AB {
namespace {

using Mode = PolyphaseResampler::Mode;
using TEST::Signal;

PolyphaseResampler resampler(float sourceRate, float targetRate, std::uint32_t channels = 1,
                             ResamplerQuality quality = ResamplerQuality::High) {
    PolyphaseResampler result;
    result.setup(sourceRate, targetRate, channels, quality);
    return result;
}

Signal convert(PolyphaseResampler& converter, std::span<const float> input, std::optional<std::uint32_t> frames = {}) {
    const auto inFrames = static_cast<std::uint32_t>(input.size());
    Signal output(frames.value_or(converter.outputFramesFor(inFrames)), NAN);
    const float* in = input.data();
    float* out = output.data();
    converter.process(&in, inFrames, &out, static_cast<std::uint32_t>(output.size()), 1);
    return output;
}

struct Conversion {
    float sourceRate;
    float targetRate;
    Mode mode;
    double delay; // in source samples
};

class Resampling : public testing::TestWithParam<Conversion> {};

INSTANTIATE_TEST_SUITE_P(Rates, Resampling,
                         testing::Values(Conversion{48000, 48000, Mode::PassThrough, 0},
                                         Conversion{44100, 88200, Mode::UpByTwo, 8},
                                         Conversion{44100, 132300, Mode::IntegerUp, 8},
                                         Conversion{96000, 48000, Mode::DownByTwo, 16},
                                         Conversion{192000, 48000, Mode::IntegerDown, 32},
                                         Conversion{140000, 140000.0f / 3, Mode::IntegerDown, 24},
                                         Conversion{44100, 48000, Mode::Arbitrary, 4},
                                         Conversion{48000, 44100, Mode::Arbitrary, 4 * 48000.0 / 44100},
                                         Conversion{192000, 44100, Mode::Arbitrary, 4 * 192000.0 / 44100}));

TEST_P(Resampling, DelaysAToneByItsLatencyAndLeavesItIntact) {
    const auto [sourceRate, targetRate, mode, delay] = GetParam();
    PolyphaseResampler converter = resampler(sourceRate, targetRate);
    EXPECT_EQ(converter.mode(), mode);
    EXPECT_EQ(converter.latency(), std::lround(delay));

    const Signal output = convert(converter, TEST::sine(1000, sourceRate, 4000));
    ASSERT_NEAR(output.size(), 4000 * targetRate / sourceRate, 1);
    for (std::size_t frame = 100; frame < output.size(); ++frame) {
        const double seconds = static_cast<double>(frame) / targetRate - delay / sourceRate;
        ASSERT_NEAR(output[frame], std::sin(2 * std::numbers::pi * 1000 * seconds), 3e-3) << frame;
    }
}

TEST_P(Resampling, ThereAndBackIsTheSameForAnyBlockSizes) {
    const Signal input = TEST::noise(5000, 1);
    const auto roundTrip = [&](const std::vector<std::uint32_t>& blockSizes) {
        PolyphaseResampler there = resampler(GetParam().sourceRate, GetParam().targetRate);
        PolyphaseResampler back = resampler(GetParam().targetRate, GetParam().sourceRate);
        Signal output;
        for (std::size_t block = 0; output.size() < input.size(); ++block) {
            const auto left = static_cast<std::uint32_t>(input.size() - output.size());
            const std::uint32_t frames = std::min(blockSizes[block % blockSizes.size()], left);
            const Signal part = convert(back, convert(there, std::span(input).subspan(output.size(), frames)), frames);
            output.insert(output.end(), part.begin(), part.end());
        }
        return output;
    };
    const Signal whole = roundTrip({5000});
    EXPECT_GT(TEST::rmsOf(whole), 0.2);
    EXPECT_EQ(TEST::largestDifference(roundTrip({1}), whole), 0);
    EXPECT_EQ(TEST::largestDifference(roundTrip({3, 0, 127, 1, 1, 300, 2}), whole), 0);
}

TEST(Resampler, KeepsAliasesAndImagesOut) {
    PolyphaseResampler down = resampler(96000, 48000);
    EXPECT_LT(TEST::amplitudeAt(convert(down, TEST::sine(36000, 96000, 8192)), 12000, 48000), 2e-4);
    PolyphaseResampler up = resampler(48000, 192000);
    EXPECT_LT(TEST::amplitudeAt(convert(up, TEST::sine(12000, 48000, 4096)), 36000, 192000), 2e-4);
    PolyphaseResampler arbitrary = resampler(96000, 44100);
    EXPECT_LT(TEST::amplitudeAt(convert(arbitrary, TEST::sine(40000, 96000, 8192)), 4100, 44100), 1e-2);
}

TEST(Resampler, TheCubicKernelsAreKeys) {
    // At 2.5 times the rate, an impulse traces the kernel in steps of 0.4.
    PolyphaseResampler four = resampler(2, 5, 1, ResamplerQuality::Low);
    const Signal fourPoint{0, -0.048f, -0.064f, 0.168f, 0.696f, 1, 0.696f, 0.168f, -0.064f, -0.048f};
    EXPECT_LT(TEST::largestDifference(convert(four, TEST::impulse(4)), fourPoint), 1e-6);

    PolyphaseResampler six = resampler(2, 5, 1, ResamplerQuality::Medium);
    const Signal response = convert(six, TEST::impulse(6));
    const Signal sixPoint{0, 0.008f, 0.0106667f, -0.032f, -0.104f, 0, 0.448f, 0.9173333f, 0.9173333f, 0.448f};
    EXPECT_LT(TEST::largestDifference(std::span(response).first(10), sixPoint), 1e-6);
}

TEST(Resampler, OnlyResetAndNewRatesForgetTheSignal) {
    const Signal silence(32);
    PolyphaseResampler converter = resampler(96000, 48000);
    convert(converter, TEST::noise(33, 1));
    converter.setup(96000, 48000, 1, ResamplerQuality::High);
    EXPECT_EQ(converter.outputFramesFor(1), 0u);
    EXPECT_GT(TEST::peakOf(convert(converter, silence)), 0.1);

    convert(converter, TEST::noise(32, 1));
    converter.reset();
    EXPECT_EQ(converter.outputFramesFor(1), 1u);
    EXPECT_EQ(TEST::peakOf(convert(converter, silence)), 0);

    for (const float rate : {0.0f, -1.0f, NAN, INFINITY, 1e-9f}) {
        converter.setup(rate, 48000, 1, ResamplerQuality::High);
        EXPECT_EQ(converter.mode(), Mode::Unconfigured) << rate;
    }
}

TEST(Resampler, AdvanceMovesLikeAConversion) {
    PolyphaseResampler converting = resampler(48000, 44100);
    PolyphaseResampler advancing = resampler(48000, 44100, 0);
    for (std::uint32_t frames = 0; frames < 100; ++frames) {
        const std::uint32_t expected = advancing.outputFramesFor(frames);
        advancing.advance(frames, expected);
        ASSERT_EQ(convert(converting, Signal(frames)).size(), expected);
    }
}

AudioBlockList stereoBuses(std::uint32_t frames) {
    AudioBlockList list{{}, frames, frames};
    for (unsigned bus = 0; bus < 2; ++bus) {
        AudioBlock& block = *list.blocks.emplace_back(std::make_unique<AudioBlock>());
        block.allocate(2, frames);
        for (unsigned channel = 0; channel < 2; ++channel)
            std::ranges::copy(TEST::noise(frames, 2 * bus + channel), block.writableChannel(channel).begin());
    }
    return list;
}

TEST(Resampler, ConvertsTheAudibleChannelsOfBlockLists) {
    const AudioBlockList in = stereoBuses(64);
    AudioBlockList out = stereoBuses(128);
    in.blocks[0]->setSilent(true);
    in.blocks[1]->setChannelMask(0b01);
    in.blocks[1]->markers().add({10, 7});
    in.blocks[1]->markers().add({65, 7});
    in.blocks[1]->markers().setStamp(100);
    out.blocks[1]->setPeak(1, 1);
    resampler(48000, 96000, 4).process(in, out);

    PolyphaseResampler mono = resampler(48000, 96000);
    EXPECT_EQ(TEST::largestDifference(out.blocks[1]->channel(1), convert(mono, in.blocks[1]->channel(1))), 0);
    EXPECT_EQ(out.blocks[1]->peak(1), std::nullopt);
    EXPECT_EQ(TEST::peakOf(out.blocks[0]->channel(1)), 0);
    EXPECT_EQ(TEST::peakOf(out.blocks[1]->channel(0)), 0);
    EXPECT_THAT(out.blocks[1]->markers().entries(), testing::ElementsAre(Marker{10, 14}));
    EXPECT_EQ(out.blocks[1]->markers().stamp(), 200);

    resampler(48000, 48000, 4).process(in, out);
    EXPECT_TRUE(out.blocks[0]->silent());
    EXPECT_EQ(TEST::largestDifference(out.blocks[1]->channel(1).first(64), in.blocks[1]->channel(1)), 0);
}

} // namespace
} // namespace QV::AB
