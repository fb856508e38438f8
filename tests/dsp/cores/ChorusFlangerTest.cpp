/*
 * Checks the chorus and flanger against a model in complex gains, then the sweep of the delay and
 * the change of mode in the time domain. A rig keeps its state from one run to the next, which the
 * sweep test uses to place its second impulse at a known point of the LFO's cycle.
 */
#include "dsp/cores/ChorusFlangerTCSCF.h"

#include "CoreRig.h"

namespace QV::TEST {
namespace {

using Rig = CoreRig<DSP::ChorusFlangerTCSCF>;
using enum DSP::ChorusFlangerParam;
using Complex = std::complex<double>;

// `mode` is a knob value. 1/3 and 0.34 lie on either side of a switch, where the delay falls from
// 4.4 ms to 1.39 ms.
struct Voicing {
    float mode;
    double delaySeconds;
    double input;
    double feedback;
    double send;
    double cancel;
};

class ChorusResponse : public testing::TestWithParam<Voicing> {};

// With the tone at 0.5.
INSTANTIATE_TEST_SUITE_P(Modes, ChorusResponse,
                         testing::Values(Voicing{1.0f / 3, 0.0044, 0.5, 0.04, 0.45, 1},
                                         Voicing{0.34f, 0.00139, 0.5, 0.04, 1, 0.925},
                                         Voicing{1, 0.00139, 0.425, 0.32, 1, 1}));

TEST_P(ChorusResponse, IsThatOfItsBlockDiagram) {
    const auto [mode, delaySeconds, input, feedback, send, cancel] = GetParam();
    Rig rig({{Mode, mode}, {Tone, 0.5f}, {Stereo, 0.5f}, {DelayOffset, 0.4f}});
    const StereoSignal response = rig.run(impulse(8000), Signal(8000));

    constexpr double radians = 2 * std::numbers::pi / 48000;
    for (const double hz : {80.0, 500.0, 2000.0}) {
        const Complex z = unitDelayAt(hz, 48000);
        const auto highPass = [&](double cornerHz) { return (1.0 - z) / (1.0 - (1 - cornerHz * radians) * z); };
        const Complex sent = input * send * 0.54 / (1.0 + (1.0 - z) / (1.0 + z) / (4000 * radians));
        const Complex direct = input - sent * cancel;
        const Complex line = -2.3 * highPass(472) * std::polar(1.0, -hz * radians * delaySeconds * 1.2 * 48000);
        // Solves the feedback loop in one step: the output returns through the line and the 141 Hz
        // high-pass, and also directly with a gain of -cancel * feedback, so both paths stand in
        // the denominator.
        const Complex mixed = (line * sent + direct) / (cancel * feedback + 1 - line * feedback * highPass(141));
        EXPECT_LT(std::abs(spectrumAt(response.left, hz, 48000) - mixed), 1e-3) << hz;
        EXPECT_LT(std::abs(spectrumAt(response.right, hz, 48000) - direct), 1e-3) << hz;
    }
}

TEST(Chorus, SweepsItsDelayWithASmoothedSquare) {
    Rig rig({{Mode, 0}, {Tone, 1}, {Depth, 0.5f}, {Rate, 0.5f}});
    const auto expectedFrames = [](double smoothed) { return (1 + (smoothed + 1.11) * 1.2 * 0.25) * 0.0044 * 48000; };
    const auto echoFrame = [&](std::size_t frames) {
        const Signal out = rig.run(impulse(frames)).left;
        // The line inverts, so its echo is the lowest sample; skipping 100 frames leaves out the
        // direct sound.
        return static_cast<double>(std::min_element(out.begin() + 100, out.end()) - out.begin());
    };
    // A fully risen square gives (1 + 2.11 * 0.3) * 211.2 = 344.9 frames. This run also brings the
    // LFO to 0.75 s for the next impulse, so the order of the two checks matters.
    EXPECT_NEAR(echoFrame(36000), expectedFrames(1) + 1, 1);

    // The square fell a quarter of a second ago, and goes through two poles at 1 Hz.
    const double age = 2 * std::numbers::pi * (0.25 + 0.006);
    // With an age of 1.608 the smoothed square is at 0.044 on its way from 1 to -1, which makes
    // 284.3 frames.
    EXPECT_NEAR(echoFrame(1000), expectedFrames(2 * (1 + age) * std::exp(-age) - 1) + 1, 1);
}

TEST(Chorus, FadesOutAroundAChangeOfMode) {
    const Signal input = noise(12000, 1);
    const Signal flanged = Rig({{Mode, 1}, {Tone, 0.5f}}).run(input).left;
    Rig rig({{Mode, 0}, {Tone, 0.5f}});
    rig->setParameter(Mode, 1);
    const Signal changed = rig.run(input).left;
    // The first 120 frames pass before the next control tick and still sound. Silence is due from
    // frame 1080, 20 ms later, and the end must match a core that had the new mode from the start.
    EXPECT_GT(rmsOf(std::span(changed).first(120)), 0.3);
    EXPECT_LT(peakOf(std::span(changed).subspan(120 + 960, 120)), 1e-6);
    EXPECT_LT(largestDifference(std::span(changed).last(2000), std::span(flanged).last(2000)), 1e-5);
}

} // namespace
} // namespace QV::TEST
