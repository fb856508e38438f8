/*
 * Checks the saturating voices and the delay line that carries the tape voice, on synthetic
 * signals. Single stages are compared with formulas worked out here: a curve, a gain or the weight
 * of a harmonic. The Vintage line is compared with itself instead: the same noise goes through it
 * frame by frame, in long runs or side by side with a second line, and the outputs must be exactly
 * equal. Those comparisons also ask for a minimum level, since two silent outputs would agree as
 * well.
 */
#include "dsp/line/DelayLine.h"
#include "dsp/voices/BucketSaturator.h"
#include "dsp/voices/SineShaper.h"
#include "dsp/voices/TanhSaturator.h"
#include "dsp/voices/TapeReadFilter.h"
#include "dsp/voices/TapeSaturator.h"
#include "dsp/voices/WowFlutter.h"
#include "support/Signals.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <numbers>
#include <utility>

namespace QV::DSP {
namespace {

using namespace TEST;

constexpr float rate = 48000;

/// The second half of the left side's response.
template <typename Process>
Signal settled(const Signal& input, Process process) {
    // The right side stays silent. Dropping the first half keeps start-up transients out of the
    // measurements, so 24000 frames leave 12000 to measure.
    Signal output;
    for (const float sample : input)
        output.push_back(process(StereoFrame{sample, 0}).left);
    return {output.begin() + std::ssize(output) / 2, output.end()};
}

double shaperCurve(double input) {
    // Past an input of ±3.6571429 the clamp holds u at ±1, where the sines vanish and the curve
    // rests at ±1. Near zero its slope is (1 + pi * (0.5092958 + 2 * 0.1273240 + 3 * 0.0242522 + 4
    // * 0.0022736)) / 3.6571429 = 1, so quiet signals keep their level.
    const double u = std::clamp(input / 3.6571429, -1.0, 1.0);
    const double x = std::numbers::pi * u;
    return u + 0.5092958 * std::sin(x) + 0.1273240 * std::sin(2 * x) + 0.0242522 * std::sin(3 * x) +
           0.0022736 * std::sin(4 * x);
}

TEST(SineShaper, GivesTheCurvesMeanBetweenTwoInputs) {
    const Signal input = noise(201, 1, 5);
    std::vector<StereoFrame> frames;
    for (const float sample : input)
        frames.push_back({sample, -sample});
    // Two shapers, because each remembers its last input: the block and the single frames must go
    // through the same history.
    SineShaper inRuns, frameByFrame;
    inRuns.process(frames);

    for (std::size_t i = 0; i < input.size(); ++i) {
        // A new shaper counts as having heard 0, so the first mean runs from 0 to input[0].
        const double previous = i > 0 ? input[i - 1] : 0;
        double mean = 0;
        for (int step = 0; step < 2000; ++step)
            mean += shaperCurve(std::lerp(previous, input[i], (step + 0.5) / 2000)) / 2000;
        EXPECT_NEAR(frames[i].left, mean, 3e-5) << i;
        EXPECT_EQ(frames[i].right, -frames[i].left);
        EXPECT_EQ(frameByFrame.process({input[i], -input[i]}), frames[i]);
    }
}

TEST(SineShaper, FollowsTheCurveItselfForASteadyInput) {
    for (const float input : {1e-6f, 0.01f, -0.7f, 2.0f, 3.66f, -50.0f}) {
        // The first call moves the remembered input from 0 to `input`. The second then has two
        // equal inputs, where an area divided by their distance would be 0 / 0, and must give the
        // curve's own value. The ratio holds 1e-6 to the same relative precision as -50.
        SineShaper shaper;
        shaper.process({input, 0});
        EXPECT_NEAR(shaper.process({input, 0}).left / shaperCurve(input), 1, 1e-6) << input;
    }
}

TEST(TanhSaturator, WithoutHarmonicsIsADrivenTanh) {
    TanhSaturator saturator;
    saturator.tune(rate);
    saturator.setHarmonicGains(1, 0);
    // An amount of 0.5 drives the tanh by 10^0.5 = 3.162 and scales its output by 10^-0.25 =
    // 0.562, where huge inputs settle.
    saturator.setAmount(0.5f);
    for (const float input : {1e-7f, -0.01f, 0.3f, 0.9f, -1.5f, 2.5f, 1e6f})
        EXPECT_NEAR(saturator.process({0, input}).right / std::tanh(std::sqrt(10) * input), std::pow(10, -0.25), 1e-6);
}

TEST(TanhSaturator, AddsEvenHarmonicsButNoOffset) {
    TanhSaturator saturator;
    saturator.tune(rate);
    saturator.setShape({0, -40, -45, -49, -40});
    const Signal output = settled(sine(100, rate, 96000, 0.1), [&](StereoFrame x) { return saturator.process(x); });
    // A square term of (2 * 0.01 + 8 * 0.003548) / 1.06687 gives half its weight to the second harmonic.
    EXPECT_NEAR(amplitudeAt(output, 200, rate), 0.04535 * 0.01 / 2, 6e-6);
    // Squaring a sine also yields a constant as large as the second harmonic, here 2.3e-4, which
    // must be gone from the output. The sum over the 48000 settled frames, divided by their
    // number, is the mean.
    EXPECT_LT(std::abs(spectrumAt(output, 0, rate)) / 48000, 1e-6);
}

TEST(TapeCompander, HalvesLevelsOnTheWayInAndRestoresThemOnTheWayOut) {
    const auto levelsAt = [](double amplitude) {
        TapeSaturator saturator;
        TapeReadFilter filter;
        saturator.setKind(TapeKind::Studio, rate);
        filter.setKind(TapeKind::Studio, rate);
        const Signal input = sine(510, rate, 24000, amplitude);
        const Signal onTape = settled(input, [&](StereoFrame x) { return saturator.process(x); });
        // The saturator has already played the input once and carries that state into this pass;
        // the dropped first half gives it time to fade.
        const Signal played = settled(input, [&](StereoFrame x) { return filter.process(saturator.process(x)); });
        return std::pair{amplitudeAt(onTape, 510, rate), amplitudeAt(played, 510, rate)};
    };
    const auto [quietOnTape, quietPlayed] = levelsAt(0.005);
    const auto [loudOnTape, loudPlayed] = levelsAt(0.08);
    // The inputs are 0.08 / 0.005 = 16 apart, or 24 dB. Half of that is 12 dB, the square root of
    // 16, hence 4 on the tape.
    EXPECT_NEAR(loudOnTape / quietOnTape, 4, 0.15);
    EXPECT_NEAR(quietPlayed / 0.005, 1, 0.1);
    EXPECT_NEAR(loudPlayed / 0.08, 1, 0.1);
}

TEST(BucketSaturator, PassesItsBandAndFallsSilent) {
    BucketSaturator saturator;
    saturator.prepare(rate);
    saturator.setAmount(1);
    // Every measurement goes through the one saturator, so the silent input after the tones also
    // shows that nothing of them rings on. Hiss has to stay off until then.
    const auto play = [&](const Signal& input) {
        return settled(input, [&](StereoFrame x) { return saturator.process(x); });
    };
    const auto gainAt = [&](double hz) { return amplitudeAt(play(sine(hz, rate, 24000, 0.01)), hz, rate) / 0.01; };
    EXPECT_NEAR(gainAt(450), 1, 0.01);
    EXPECT_NEAR(gainAt(450 / std::sqrt(8)), std::sqrt(0.5), 0.01);
    EXPECT_LT(peakOf(play(Signal(24000))), 1e-9);

    saturator.setHiss(true);
    EXPECT_GT(rmsOf(play(Signal(24000))), 1e-4);
}

TEST(TapeVoice, WorkingInRunsDoesNotChangeItsOutput) {
    // `interruptEvery` sets how long the line may work undisturbed: 1 cuts every frame, 23 gives
    // short runs, and 100000 exceeds the 12000 frames, so that only frame 0 is cut.
    const auto render = [](std::size_t interruptEvery) {
        StereoRing ring;
        const LineModulation modulation;
        const WowFlutter wow;
        const auto line = std::make_unique<DelayLine>(ring, modulation, wow);
        line->setVoiceKind(VoiceKind::Vintage);
        line->prepare(0, 1000, rate, 50);
        Signal signal = noise(12000, 1);
        for (std::size_t i = 0; i < signal.size(); ++i) {
            // A change of time, even one that is undone at once, ends the run.
            if (i % interruptEvery == 0) line->setTimes(0.5, 0);
            line->setTimes(i < 5003 ? 0.07 : 0.031, 0.2);
            line->write({signal[i], signal[i]});
            signal[i] = line->read().right;
        }
        return signal;
    };
    const Signal frameByFrame = render(1);
    EXPECT_GT(rmsOf(frameByFrame), 0.1);
    EXPECT_EQ(render(23), frameByFrame);
    EXPECT_EQ(render(100000), frameByFrame);
}

/// Two Vintage lines on rings of their own, and the four sides that they have played.
struct TwoLines {
    TwoLines() {
        for (DelayLine* line : {first.get(), second.get()}) {
            line->setVoiceKind(VoiceKind::Vintage);
            line->prepare(0, 1000, rate, 50);
        }
    }

    /// Plays noise through both lines, the first's delay jumping to `firstLastTime` half-way. `frame` takes the lines
    /// and the frame's noise sample, and gives the two lines' outputs.
    template <typename Frame>
    std::array<Signal, 4> play(double firstLastTime, Frame frame) {
        // `sides` and the lines keep what an earlier call left in them, so each rendering needs a
        // fresh TwoLines.
        const Signal signal = noise(40000, 1);
        for (std::size_t i = 0; i < signal.size(); ++i) {
            first->setTimes(i < 20003 ? 0.3 : firstLastTime, 0.2);
            second->setTimes(i < 20003 ? 0.45 : 0.6, 0);
            const auto [firstOutput, secondOutput] = frame(*first, *second, signal[i]);
            for (const auto& [side, value] : {std::pair{0, firstOutput.left},
                                              {1, firstOutput.right},
                                              {2, secondOutput.left},
                                              {3, secondOutput.right}})
                sides[side].push_back(value);
        }
        return sides;
    }

    // Declared ahead of the lines, which are constructed from them: members are built in this
    // order and destroyed in reverse.
    std::array<StereoRing, 2> rings;
    const LineModulation modulation;
    const WowFlutter wow;
    const std::unique_ptr<DelayLine> first = std::make_unique<DelayLine>(rings[0], modulation, wow);
    const std::unique_ptr<DelayLine> second = std::make_unique<DelayLine>(rings[1], modulation, wow);
    std::array<Signal, 4> sides;
};

/// `render` plays two lines, worked together or each alone.
template <typename Render>
void expectAloneAndTogetherAlike(Render render) {
    const std::array<Signal, 4> alone = render(false);
    EXPECT_GT(rmsOf(alone[3]), 0.1);
    EXPECT_EQ(render(true), alone);
}

TEST(TapeVoice, ReadingTwoRunsTogetherChangesNeither) {
    // Other times pass other numbers of cells a frame, and the shortest more than the filter takes in.
    expectAloneAndTogetherAlike([](bool together) {
        return TwoLines().play(0.031, [together](DelayLine& first, DelayLine& second, float input) {
            // Both lines need this frame's input before they read ahead together, and the reads
            // come last. Unequal sides make a mix-up within a line show.
            first.write({input, -input});
            second.write({0.5f * input, input});
            if (together) DelayLine::readAheadTogether(first, second);
            const StereoFrame firstOutput = first.read();
            return std::pair{firstOutput, second.read()};
        });
    });
}

TEST(TapeVoice, WritingTwoLinesTogetherChangesNeither) {
    // In a group's order: the first line's write may wait for the second's, past the first's read.
    expectAloneAndTogetherAlike([](bool together) {
        return TwoLines().play(0.001, [together](DelayLine& first, DelayLine& second, float input) {
            const StereoFrame secondOutput = second.read();
            // Decided once per frame for both writes, which must not differ: `writeTogether` is
            // given the second line's input only, and relies on the first's having been queued.
            // Unless both lines are steady, each writes for itself.
            const bool paired =
                together && first.isSteady() && second.isSteady() && DelayLine::canWriteTogether(first, second);
            const StereoFrame firstInput{input, -input};
            paired ? first.queueSteady(firstInput) : first.write(firstInput);
            const StereoFrame firstOutput = first.read();
            const StereoFrame secondInput{0.5f * input, input};
            paired ? DelayLine::writeTogether(first, second, secondInput) : second.write(secondInput);
            if (together) DelayLine::alignQueues(first, second);
            return std::pair{firstOutput, secondOutput};
        });
    });
}

TEST(DelayLine, KeepsBothSidesOfItsRingOnCacheLines) {
    StereoRing ring;
    const LineModulation modulation;
    const WowFlutter wow;
    const auto line = std::make_unique<DelayLine>(ring, modulation, wow);
    for (const double sampleRate : {44100.0, 48000.0, 192000.0}) {
        // The same rings are prepared again for each rate, and both sides must start on a multiple
        // of 64 bytes every time.
        line->prepare(0, 5500, sampleRate, 50);
        for (SampleRing* side : {&ring.left, &ring.right})
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&(*side)[0]) % 64, 0u) << sampleRate;
    }
}

TEST(WowFlutter, WobblesAtItsTwoRatesAndCatchesOncePerSegment) {
    WowFlutter transport;
    transport.retune(2, rate);
    Signal output, envelope;
    for (int i = 0; i < 10 * rate; ++i) {
        transport.tick();
        output.push_back(transport.output());
        envelope.push_back(transport.envelope());
    }
    EXPECT_LT(peakOf(output), 1.22);
    EXPECT_NEAR(amplitudeAt(output, 7, rate), 0.25, 0.02);
    EXPECT_NEAR(amplitudeAt(output, 44, rate), 0.17, 0.02);
    // After 801 frames of closing in on 1 by a factor of 0.99992877 each, the envelope stands at 1
    // - 0.9445 = 0.0555.
    EXPECT_NEAR(peakOf(envelope), 1 - std::pow(0.99992877, 801), 1e-3);
    // The catch repeats every 96802 frames, about 2.02 seconds, so envelope values that far apart
    // must match.
    EXPECT_NEAR(envelope[200000], envelope[200000 + 96802], 1e-3);
}

} // namespace
} // namespace QV::DSP
