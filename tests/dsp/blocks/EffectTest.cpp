/*
 * Checks how an effect forwards life-cycle calls to its core, how it fades when switched, and how
 * listeners are told about tempo and position. The core writes down the calls it gets and plays a
 * constant 1, so the tests can read both the order of calls and the gain of the fade. The fade
 * tests advance in blocks of 128 frames; the listener tests use the broadcaster without an effect.
 */
#include "dsp/effect/IDSPCore.h"
#include "dsp/effect/IDSPCoreToEffectBaseAdapter.h"
#include "dsp/effect/TimeInfoBroadcaster.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <string>
#include <thread>

namespace QV::DSP {
namespace {

using testing::ElementsAre;

/// Plays a constant 1, so that over a silent input the effect's output is the fade's gain.
struct LoggingCore : FXPLUGIN::IDSPCore {
    std::vector<std::string> calls;
    // Blocks are noted here and not in `calls`, which would otherwise fill up with them.
    int longestBlock = 0;

    // emplace_back returns the new string, which is not empty, so this is true and init() and
    // prepare() report success.
    bool log(const char* call) { return !calls.emplace_back(call).empty(); }
    bool init() override { return log("init"); }
    void release() override { log("release"); }
    bool prepare(float, int) override { return log("prepare"); }
    void activate() override { log("activate"); }
    void deactivate() override { log("deactivate"); }
    void reset() override { log("reset"); }
    void controlTick() override {}
    void setParameter(std::uint32_t, float) override {}
    float getParameter(std::uint32_t) const override { return 0; }
    bool wantsTempo() const override { return true; }
    void setTempo(double) override { log("tempo"); }

    void process(const float* const*, float* const* outputs, int frames) override {
        longestBlock = std::max(longestBlock, frames);
        std::fill_n(outputs[0], frames, 1.0f);
        std::fill_n(outputs[1], frames, 1.0f);
    }
};

using Effect = IDSPCoreToEffectBaseAdapter<LoggingCore>;

TEST(EffectLifeCycle, PassesOnOnlyWhatChangesSomething) {
    Effect effect;
    effect.deinitialize();
    EXPECT_TRUE(effect.initialize());
    EXPECT_FALSE(effect.initialize());
    effect.prepare(48000, 128);
    effect.prepare(48000, 128);
    // Being added is enough to get the tempo; nothing is dispatched here.
    TimeInfoBroadcaster().addListener(effect);
    effect.deactivate(false);
    effect.activate(false);
    effect.activate(true);
    // The effect is still active, yet the core gets only "release", without a "deactivate" before
    // it.
    effect.deinitialize();
    EXPECT_THAT(effect.core().calls,
                ElementsAre("init", "deactivate", "prepare", "reset", "reset", "tempo", "activate", "release"));
}

class EffectFade : public testing::Test {
protected:
    EffectFade() {
        effect.initialize();
        effect.prepare(44100, 128);
        // Drops the calls made by the setup, so tests see only those caused by switching.
        effect.core().calls.clear();
    }

    /// In calls of 6 frames, which do not fill the fade's groups of four.
    std::vector<float> gainsOver(int blocks) {
        std::vector<float> left(blocks * 128), right(left);
        for (int block = 0; block < blocks; ++block) {
            for (int frame = 0; frame < 128; frame += 6) {
                // Input and output are the same buffers. They start silent, and each frame is
                // processed once.
                const std::array channels{&left[block * 128 + frame], &right[block * 128 + frame]};
                // 128 is 21 times 6 and 2 more, so the last call of a block has just two frames.
                effect.processCore(channels.data(), channels.data(), std::min(6, 128 - frame));
            }
            effect.controlTick();
        }
        EXPECT_EQ(left, right);
        return left;
    }

    Effect effect;
};

TEST_F(EffectFade, RisesEvenlyOverSevenBlocks) {
    effect.activate(true);
    const std::vector<float> gains = gainsOver(8);
    // Seven blocks of 128 are 896 frames. The first frame has gain 0, and frame 896 is the first
    // with exactly 1.
    for (int frame = 0; frame < 896; ++frame)
        ASSERT_NEAR(gains[frame], frame / 896.0, 2e-5) << frame;
    EXPECT_EQ(gains[896], 1);
}

TEST_F(EffectFade, TakesACallLongerThanABlockInBlocks) {
    effect.activate(true);
    std::vector<float> left(300), right(300);
    const std::array channels{left.data(), right.data()};
    effect.processCore(channels.data(), channels.data(), 300);
    // The core gets the 300 frames as no more than 128 at a time, and the fade runs on evenly
    // across the joins.
    EXPECT_EQ(effect.core().longestBlock, 128);
    for (int frame = 0; frame < 300; ++frame)
        ASSERT_NEAR(left[frame], frame / 896.0, 2e-5) << frame;
    EXPECT_EQ(left, right);
}

TEST_F(EffectFade, TurnsWhereItIsAndDeactivatesTheCoreOnlyAtTheEnd) {
    effect.activate(true);
    gainsOver(3);
    effect.deactivate(true);
    // Three of seven blocks have passed, so the way down starts at 3/7, about 0.43, without a
    // jump.
    EXPECT_NEAR(gainsOver(6).front(), 3 / 7.0, 0.005);
    // Asking again in the middle must not start the fade anew: one more block still brings it to
    // its end.
    effect.deactivate(true);
    EXPECT_EQ(effect.activationState(), EffectBase::ActivationState::FadingOut);
    // The core has to keep playing while the fade is heard, so it has not been told yet.
    EXPECT_THAT(effect.core().calls, ElementsAre("activate"));

    EXPECT_NEAR(gainsOver(1).back(), 0, 0.001);
    EXPECT_FALSE(effect.isRunning());
    EXPECT_THAT(effect.core().calls, ElementsAre("activate", "deactivate"));
}

TEST_F(EffectFade, ASwitchWithoutAFadeCutsOneShort) {
    effect.activate(false);
    effect.deactivate(true);
    gainsOver(2);
    effect.deactivate(false);
    EXPECT_FALSE(effect.isRunning());
    effect.activate(false);
    // Without a fade the gain is 1 from the first frame; nothing is left of the fade that was cut
    // short.
    EXPECT_THAT(gainsOver(8), testing::Each(1));
    // The two requests to deactivate reach the core as one call.
    EXPECT_THAT(effect.core().calls, ElementsAre("activate", "deactivate", "activate"));
}

struct Listener : TimeInfoListener {
    explicit Listener(int flags) : flags(flags) {}
    int getTimeInfoFlags() const override { return flags; }
    MOCK_METHOD(void, setTempo, (double), (override));
    MOCK_METHOD(void, setSongPosition, (double, bool), (override));
    MOCK_METHOD(void, setTimeInfo, (const TimeInfo*), (override));

    int flags;
};

TEST(TimeInfoBroadcaster, TellsEachListenerTheChangesItAskedFor) {
    // A strict mock fails on any call that is not expected, so the listener without flags must
    // hear nothing at all.
    testing::StrictMock<Listener> deaf(0), musical(Listener::tempoFlag | Listener::songPositionFlag),
        full(Listener::timeInfoFlag);
    const TimeInfo info{.flags = TimeInfo::playingFlag, .songPosition = 4, .tempo = 90};
    // Comes when the listener is added, before anything is dispatched. The null dispatch must not
    // send it again, for then a second 90 would have to follow, and each is allowed once.
    EXPECT_CALL(musical, setTempo(120));
    EXPECT_CALL(musical, setTempo(90));
    EXPECT_CALL(musical, setSongPosition(0, false));
    EXPECT_CALL(musical, setSongPosition(4, true));
    EXPECT_CALL(full, setTimeInfo(nullptr));
    // This listener gets the same pointer both times, while the other hears nothing from the last
    // dispatch because its tempo and position have not changed.
    EXPECT_CALL(full, setTimeInfo(&info)).Times(2);

    TimeInfoBroadcaster broadcaster;
    for (Listener* listener : {&deaf, &musical, &full})
        broadcaster.addListener(*listener);
    broadcaster.dispatch(&info);
    broadcaster.dispatch(nullptr);
    broadcaster.dispatch(&info);
}

TEST(TimeInfoBroadcaster, TakesListenersWhileItDispatches) {
    struct TempoListener : TimeInfoListener {
        int getTimeInfoFlags() const override { return tempoFlag; }
        void setTempo(double value) override { bpm = value; }
        double bpm = 0;
    };
    // Sized in advance, so the listeners stay where they are while the broadcaster calls them.
    std::vector<TempoListener> listeners(200);
    TimeInfoBroadcaster broadcaster;
    {
        const std::jthread audio([&](const std::stop_token& stop) {
            // The tempo swings to and fro about 150, so the thread keeps having something to tell
            // while listeners are being added.
            for (TimeInfo info; !stop.stop_requested(); info.tempo = 300 - info.tempo)
                broadcaster.dispatch(&info);
        });
        for (TempoListener& listener : listeners)
            broadcaster.addListener(listener);
    }
    // The thread has been joined by now. This last tempo must reach all 200, which shows that no
    // listener was lost while dispatching.
    const TimeInfo last{.tempo = 77};
    broadcaster.dispatch(&last);
    EXPECT_THAT(listeners, testing::Each(testing::Field(&TempoListener::bpm, 77)));
}

} // namespace
} // namespace QV::DSP
