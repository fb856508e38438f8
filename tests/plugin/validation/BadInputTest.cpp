/*
 * Sends the plug-in rates, block sizes, samples, song times, parameter values, states and requests
 * that a sensible host would not send, and checks its output after them. The parameterised tests
 * share a fixture that sets up an instance for each set of modes and, when it is destroyed, checks
 * that the instance still plays normally. Tests that send impossible rates or times therefore put
 * usable ones back at their end. The random numbers come from fixed seeds, so a failure can be
 * repeated.
 */
#include "Validation.h"

#include <cmath>
#include <limits>
#include <random>

namespace QV::TEST {
namespace {

using HOST::Opcode;
using PLATFORM::VST2::TimeInfo;

// The limits follow the type: for double, the largest values lie far beyond what a float can hold.
// The -1 and 1.001 fall just outside the range of 0 to 1 that parameters must keep to.
template <typename Number>
std::vector<Number> oddNumbers() {
    using Limits = std::numeric_limits<Number>;
    return {Limits::quiet_NaN(),
            Limits::infinity(),
            -Limits::infinity(),
            Limits::max(),
            Limits::lowest(),
            Limits::denorm_min(),
            1e-20f,
            1e-3f,
            0,
            -1,
            1.001f,
            1e6f,
            1e11f,
            1e30f};
}

/// An instance that plays with a good deal of feedback, so that what gets in stays in.
class BadInput : public testing::TestWithParam<Modes> {
protected:
    BadInput() {
        GetParam().applyTo(plugIn);
        plugIn.set("Time Mode", 0);
        plugIn.set("Delay Time", 0);
        plugIn.set("Feedback", 0.8f);
        plugIn.resume(48000, 256);
    }

    // Runs even when an ASSERT has ended the test early. It has to be an EXPECT, as GoogleTest's
    // ASSERT macros cannot be used in a destructor.
    ~BadInput() override { EXPECT_TRUE(playsNormally(plugIn)); }

    Signal playNoise(std::size_t frames) { return playBlock(plugIn, noise(frames, random(), 0.5f)); }
    void changeRate(float rate) const { plugIn.dispatch(Opcode::SetSampleRate, 0, 0, nullptr, rate); }

    InstalledPlugIn plugIn;
    std::mt19937 random{1};
};

INSTANTIATE_TEST_SUITE_P(, BadInput, testing::ValuesIn(sampleModes), [](const auto& test) { return test.param.name; });

TEST_P(BadInput, RatesThatChangeOnTheFly) {
    for (const float rate : {22050.0f, 192000.0f, 32000.0f, 88200.0f, 44100.0f, 176400.0f, 64000.0f, 96000.0f}) {
        changeRate(rate);
        // The host's time information has to name the same rate as the request, or the plug-in
        // would be told two different ones.
        plugIn.time().sampleRate = rate;
        const Signal output = playNoise(4099);
        EXPECT_TRUE(isSound(output)) << rate;
        // Silence would fail here, so an instance that merely goes quiet after a change of rate
        // does not pass.
        EXPECT_GT(rmsOf(output), 0.02) << rate;
    }
}

TEST_P(BadInput, RatesThatNoConverterHas) {
    for (const float rate : oddNumbers<float>()) {
        changeRate(rate);
        EXPECT_TRUE(isSound(playNoise(1000))) << rate;
    }
    for (const float rate : {7.0f, 100.0f, 1000.0f, 8000.0f, 48001.0f, 3e7f}) {
        changeRate(rate);
        EXPECT_TRUE(isSound(playNoise(3000))) << rate;
    }
    // Without this, the fixture's last check would run at 3e7, the last rate of the list above.
    changeRate(48000);
}

TEST_P(BadInput, BlocksOfAnySizeWhateverWasAnnounced) {
    for (const float rate : {96000.0f, 44100.0f}) {
        plugIn.suspend();
        plugIn.resume(rate, 64);
        // Only 64 frames were announced, yet blocks go up to 8192, with empty ones between and
        // sizes on either side of 128.
        for (const std::size_t frames : {0, 1, 2, 8192, 0, 127, 128, 129, 1, 8191, 3, 4096}) {
            ASSERT_TRUE(isSound(playNoise(frames))) << frames;

            // Apart from the input too, with buffers that end where the block does.
            const Signal original = noise(frames, 1, 0.5f);
            // A frame that the plug-in left unwritten would still hold NaN.
            Signal input = original, left(frames, NAN), right(frames, NAN);
            plugIn.process(std::array{input.data(), input.data()}, std::array{left.data(), right.data()}, frames);
            ASSERT_TRUE(isSound(left) && isSound(right)) << frames;
            // Both input channels are this one buffer, and the plug-in must not write to it.
            ASSERT_EQ(input, original);
        }
    }
}

TEST_P(BadInput, SamplesThatAreNoSound) {
    for (const float rate : {96000.0f, 48000.0f}) {
        plugIn.resume(rate);
        for (const float sample : oddNumbers<float>()) {
            Signal input = noise(1500, 1, 0.5f);
            // Samples 100 to 399 are odd and the 1100 after them are noise again. There is no
            // resume between values, so whatever one leaves in the feedback meets the next.
            std::fill_n(&input[100], 300, sample);
            ASSERT_TRUE(std::isfinite(peakOf(playBlock(plugIn, input)))) << sample;
        }
    }
}

TEST_P(BadInput, TimesThatNoSongHas) {
    if (GetParam().modulation != 0) plugIn.set("Sync", 1);
    TimeInfo& time = plugIn.time();
    time.flags |= TimeInfo::loopValid | TimeInfo::loopActive | TimeInfo::barStartValid;
    const TimeInfo sane = time;

    for (double TimeInfo::*field : {&TimeInfo::tempo, &TimeInfo::position, &TimeInfo::loopStart, &TimeInfo::loopEnd})
        for (const double value : oddNumbers<double>()) {
            time = sane;
            // Assigns from right to left: the field first, then the loop's end. When the field is
            // the loop's start, both ends are equal and the loop has no length.
            time.loopEnd = time.*field = value;
            // Gives -1, 0 or 1, so the time signature is at times negative or divides by zero.
            time.numerator = time.denominator = static_cast<std::int32_t>(random() % 3) - 1;
            ASSERT_TRUE(isSound(playNoise(600))) << value;
        }
    time = sane;
}

TEST_P(BadInput, ParameterValuesOfEveryKind) {
    const std::vector<float> odd = oddNumbers<float>();
    std::uniform_real_distribution<float> unit(0, 1);
    const std::int32_t count = plugIn.record().parameterCount;

    for (int block = 0; block < 400; ++block) {
        // The selectors mostly rest, or the sound would never come out of its dip.
        for (std::int32_t index = -1; index <= count; ++index) {
            const std::string name = plugIn.text(Opcode::GetParameterName, index);
            const bool dips = name == "Mode" || name == "Stereo Mode" || name == "Modulation" || name == "Quality";
            // Over 400 blocks a selector is set about 4 times and any other parameter about 80
            // times.
            if (unit(random) > (dips ? 0.01f : 0.2f)) continue;
            plugIn.setParameter(index, random() % 2 ? unit(random) : odd[random() % odd.size()]);
        }
        ASSERT_TRUE(isSound(playNoise(random() % 500))) << block;

        for (std::int32_t index = 0; index < count; ++index) {
            const float value = plugIn.parameter(index);
            const std::string text = plugIn.text(Opcode::GetParameterDisplay, index);
            // NaN fails both comparisons, so it cannot pass as a value in range.
            ASSERT_TRUE(value >= 0 && value <= 1) << index << ": " << value;
            ASSERT_TRUE(!text.empty() && text != "Error" && text.find("nan") == text.npos) << index << ": " << text;
        }
    }
}

TEST(BadState, DoesNoLastingHarm) {
    InstalledPlugIn plugIn;
    plugIn.resume();
    const HOST::Chunk good = plugIn.chunk();
    std::mt19937 random(1);

    for (int round = 0; round < 150; ++round) {
        HOST::Chunk chunk = good;
        // Every third round also cuts the state short, to between 1 byte and its full length. It
        // is never empty, or the remainder in the next line would divide by zero.
        if (round % 3 == 0) chunk.resize(random() % good.size() + 1);
        chunk[random() % chunk.size()] = static_cast<std::uint8_t>(random());
        plugIn.setChunk(chunk);
        ASSERT_TRUE(isSound(playBlock(plugIn, noise(64, round, 0.5f)))) << round;
    }
    EXPECT_TRUE(playsNormally(plugIn));
}

TEST(BadRequests, OfEveryNumberAreAnsweredWithoutTheirData) {
    constexpr std::int32_t opcodeCount = 100;
    InstalledPlugIn plugIn;
    for (std::int32_t opcode = -1; opcode < opcodeCount; ++opcode) {
        // Close would end the instance that the remaining requests and the last check still need.
        if (static_cast<Opcode>(opcode) == Opcode::Close) continue;
        for (const std::int32_t number : {std::numeric_limits<std::int32_t>::min(), -1, 0, 1, 128, 1 << 30})
            plugIn.dispatch(static_cast<Opcode>(opcode), number, number, nullptr, NAN);
    }
    plugIn.resume();
    EXPECT_TRUE(playsNormally(plugIn));
}

} // namespace
} // namespace QV::TEST
