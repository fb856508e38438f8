/*
 * Resumes the plug-in at various host rates and checks which internal rate the instrument gets,
 * when the output falls silent and how resampled audio comes out. A test limits the instrument's
 * `rates` before it calls `resume`, because the rate is negotiated there. The later tests compare
 * latency and signal where host and instrument run at different rates.
 */
#include "TestPlugIn.h"

#include <cmath>
#include <future>
#include <numbers>

namespace QV::TEST {
namespace {

using testing::Each;

TEST(SampleRate, IsNegotiatedDownwardsFirstThenUpwardsThenByFallback) {
    // Sets with several rates show the preference: at 96000, 64000 wins over 24000 and 192000; at
    // 48000, 96000 wins over 72000. A fraction is cut off, so 12345.9 becomes 12345.
    const struct {
        std::set<std::uint32_t> accepted;
        float hostRate;
        std::uint32_t internalRate;
    } cases[] = {
        {{}, 12345.9f, 12345},          {{48000}, 96000, 48000}, {{24000, 64000, 192000}, 96000, 64000},
        {{96000, 72000}, 48000, 96000}, {{44100}, 48000, 44100}, {{88200}, 50000, 88200},
        {{32000}, 50000, 32000},
    };
    for (const auto& each : cases) {
        TestPlugIn plugIn;
        plugIn.instrument->rates = each.accepted;
        plugIn.host->resume(each.hostRate);
        EXPECT_EQ(plugIn.instrument->rate, each.internalRate) << each.hostRate;
        EXPECT_TRUE(plugIn.binding->isActive());
    }
}

TEST(SampleRate, ThatIsNotPositiveIsRefused) {
    TestPlugIn plugIn;
    plugIn.host->resume(96000);
    // 0.5 is above zero, but its whole part is 0. After each refusal the earlier rate stays in
    // force and blocks still play.
    for (const float rate : {0.0f, 0.5f, -48000.0f, NAN, INFINITY}) {
        plugIn.host->dispatch(Opcode::SetSampleRate, 0, 0, nullptr, rate);
        EXPECT_EQ(plugIn.instrument->rate, 96000u) << rate;
        EXPECT_THAT(plugIn.process({1}), Each(Each(1)));
    }
}

TEST(SampleRate, WithoutAMatchSilencesThePlugInUntilTheNext) {
    TestPlugIn plugIn;
    plugIn.instrument->rates = {50000};
    plugIn.host->resume(96000);
    EXPECT_THAT(plugIn.process({1}), Each(Each(0)));
    plugIn.host->resume(50000);
    EXPECT_THAT(plugIn.process({1}), Each(Each(1)));
}

TEST(SampleRate, ChangeSilencesABlockWithoutMakingItWaitOrLosingItsChanges) {
    TestPlugIn plugIn;
    plugIn.host->resume();
    plugIn.host->setParameter(0, 1);
    // This runs inside the rate change, on the thread that makes it, and `get` waits for a block
    // on another thread. A block that waited for the change to end would therefore hang the test.
    plugIn.instrument->duringRateChange = [&] {
        EXPECT_THAT(std::async(std::launch::async, [&] { return plugIn.process({1}); }).get(), Each(Each(0)));
    };
    plugIn.host->dispatch(Opcode::SetSampleRate, 0, 0, nullptr, 96000);
    ASSERT_EQ(plugIn.instrument->rate, 96000u) << "without the change, no block was tried during it";

    // The silenced block must leave the queued change alone, so that this one can still deliver
    // it.
    plugIn.processSilence(1);
    EXPECT_EQ(plugIn.host->parameter(0), 1);
}

TEST(Resampling, ReportsItsLatencyOnce) {
    int ioChanges = 0;
    TestPlugIn plugIn(
        {.host = observedBy([&](const auto& call) { ioChanges += call.opcode == HostOpcode::IoChanged; })});
    plugIn.instrument->rates = {48000};
    plugIn.instrument->latency = 10;
    plugIn.host->resume(96000);
    plugIn.host->resume(96000);
    // The instrument's 10 frames at 48000 last 20 frames at 96000; the other 32 are the
    // resampler's. The second resume arrives at the same figure, so the host is not told again.
    EXPECT_EQ(plugIn.host->record().latencyFrames, 2 * 10 + 2 * 16);
    EXPECT_EQ(ioChanges, 1);
}

TEST(Resampling, CarriesAToneThroughBlocksOfAnyLength) {
    constexpr double pitchHz = 200;
    for (const auto& [hostRate, internalRate] : {std::pair{96000, 48000u}, {48000, 44100u}, {22050, 88200u}}) {
        TestPlugIn plugIn;
        plugIn.instrument->rates = {internalRate};
        plugIn.host->resume(static_cast<float>(hostRate));
        const double step = 2 * std::numbers::pi * pitchHz / hostRate;
        const int latency = plugIn.host->record().latencyFrames;

        // Runs on across blocks, so the tone has no jump in phase where one block ends and the
        // next begins.
        int frame = 0;
        // A sine of this pitch moves by at most `step` per frame, so a latency rounded by half a
        // frame can cost 0.5 * `step` on its own. The first 200 frames, which are the first block,
        // are left out while the output settles.
        double worstError = 0;
        for (const int length : {200, 1, 0, 7, 512, 33, 2, 1000}) {
            std::vector<float> tone;
            for (int i = 0; i < length; ++i)
                tone.push_back(static_cast<float>(std::sin(step * (frame + i))));
            const auto output = plugIn.process(tone).back();
            for (int i = 0; i < length; ++i, ++frame)
                if (frame >= 200)
                    worstError = std::max(worstError, std::abs(output[i] - std::sin(step * (frame - latency))));
        }
        // The reported latency is a whole number of frames.
        EXPECT_LT(worstError, 1.5 * step) << hostRate;
    }
}

TEST(Resampling, ServesAnInstrumentWithoutInputs) {
    TestPlugIn plugIn({.inputs = 0});
    plugIn.instrument->rates = {44100};
    plugIn.host->resume(48000);
    // 178 frames let the resampler fill up with the steady 1 that the instrument writes when it
    // has no inputs.
    for (const int length : {100, 1, 77})
        plugIn.processSilence(length);
    EXPECT_THAT(plugIn.process(std::vector<float>(300)), Each(Each(testing::FloatNear(1, 0.02f))));
}

} // namespace
} // namespace QV::TEST
