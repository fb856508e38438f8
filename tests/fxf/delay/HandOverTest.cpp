/*
 * Runs blocks, host automation, editor changes, loads and saves against one another on several
 * threads, and checks that the sound goes on and that values that belong together stay together.
 * Background work runs in loops that end when their jthread is destroyed, or in writers that meet
 * the test thread at a barrier for every trial. Rare interleavings are sought by repetition, so
 * most loops continue until each side has done enough rounds. The threads work on the rig by
 * reference, so it is declared before them and outlives them.
 */
#include "DelayRig.h"
#include "fxf_support/ComponentState.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <barrier>
#include <cmath>
#include <random>
#include <thread>

namespace QV::TEST {
namespace {

using FXF::COMP::ChangeSource;
using FXF::COMP::StateMode;

// Size of the host list; valid indexes are 0 to 18.
constexpr int hostParameters = 19;

// Calls work over and over on a thread of its own. Destroying the returned jthread requests the
// stop and joins, so leaving the scope ends the loop. The stop is noticed only between calls, so
// work has to return by itself. The thread owns a copy of work, which lets a mutable lambda keep
// its state from call to call.
template <typename Work>
std::jthread repeatedly(Work work) {
    return std::jthread([work](std::stop_token stop) mutable {
        while (!stop.stop_requested())
            work();
    });
}

// Random choices from a fixed seed. The engine is not synchronised, so each thread needs its own
// Dice.
class Dice {
public:
    explicit Dice(unsigned seed) : engine_(seed) {}
    float value() { return std::uniform_real_distribution<float>()(engine_); }
    // The count must not be zero, because it is the divisor.
    int below(std::size_t count) { return static_cast<int>(engine_() % count); }

private:
    std::minstd_rand engine_;
};

/// Only echoes, 20 ms late: anything that sticks in the core shows as silence.
Bytes wetState() {
    DelayRig rig;
    rig["M3"].setValue(1);
    rig["D6"].setValue(0.01);
    return savedStream(rig.component, StateMode::Host);
}

// Loads the state and checks that it is saved back unchanged, both before a block and after the
// core has taken it up, and that sound returns in between. Sound counts as steady once 100 blocks
// in a row peak within 0.1 of the input level of 0.25. The wait is bounded at 4000 blocks of 128
// frames, about 10.7 s of audio at 48 kHz.
void expectToSettleOn(DelayRig& rig, const Bytes& state) {
    ASSERT_TRUE(loadStream(rig.component, state, StateMode::Host));
    EXPECT_EQ(savedStream(rig.component, StateMode::Host), state) << "before any block";
    // A cross-fade towards an earlier delay time may have to run out first, which takes up to two seconds.
    constexpr int patienceBlocks = 4000;
    constexpr int steadyBlocks = 100;
    int sounding = 0;
    // One block outside the range starts the count again, so short bursts do not pass for steady
    // sound.
    for (int block = 0; block < patienceBlocks && sounding < steadyBlocks; ++block)
        sounding = std::abs(rig.runBlock(0.25f, 0.25f) - 0.25) < 0.1 ? sounding + 1 : 0;
    EXPECT_EQ(sounding, steadyBlocks);
    rig.component.deactivate(false);
    EXPECT_EQ(savedStream(rig.component, StateMode::Host), state) << "as the core has it";
}

TEST(HandOver, AutomationEditsLoadsAndHostQueriesMayAllRunAtOnce) {
    DelayRig rig;
    const Bytes state = wetState();
    // The editor below picks from this list, while the audio thread picks by host index and so
    // reaches whichever parameter holds that slot at the moment.
    const auto parameters = rig.audio().parameterList();
    std::atomic<int> blocks = 0;
    std::atomic<int> edits = 0;
    std::atomic<int> loads = 0;
    std::atomic<int> holesInTheHostList = 0;
    {
        const auto audioThread = repeatedly([&, dice = Dice(1)]() mutable {
            rig.effect().setTempo(60 + 120 * dice.value());
            // Random host automation may hit the mode and modulation slots, which rearranges the
            // host list while the other threads use it.
            rig.audio().parameterByHostIndex(dice.below(hostParameters))->setValue(dice.value(), ChangeSource::Host);
            rig.runBlock(0.25f, 0.25f);
            ++blocks;
        });
        const auto editor = repeatedly([&, dice = Dice(2)]() mutable {
            auto& parameter = *parameters[dice.below(parameters.size())];
            rig.audio().beginEdit(parameter);
            parameter.setValue(dice.value());
            rig.audio().endEdit(parameter);
            for (const auto& each : parameters)
                each->refreshFromDsp();
            // Empties the record so that it does not grow for as long as the test runs.
            rig.host.takeCalls();
            ++edits;
        });
        const auto project = repeatedly([&] {
            loadStream(rig.component, state, StateMode::Preset);
            // Saves and reloads while the values are moving, so the tree that is read back may
            // hold whatever mixture of settings the other threads have just made.
            rig.component.loadState(savedTree(rig.component, StateMode::Host), StateMode::CompareSlot);
            for (int index = 0; index < hostParameters; ++index) {
                const auto* parameter = rig.audio().parameterByHostIndex(index);
                // A missing parameter or an empty text counts as a hole. The null check comes
                // first, so the text is asked only of a parameter that exists.
                holesInTheHostList += !parameter || parameter->displayText(parameter->getNormalizedValue()).empty();
            }
            ++loads;
        });
        // On a timeout the assertion leaves the test, and the threads are stopped and joined on
        // the way out.
        ASSERT_TRUE(waitUntil([&] { return blocks > 300 && edits > 2000 && loads > 100; }, std::chrono::minutes(4)));
    }
    EXPECT_EQ(holesInTheHostList, 0);
    // The audio thread left a random tempo between 60 and 180 BPM. It has been joined by now, so
    // the tempo can be put back before the state is compared.
    rig.effect().setTempo(120);
    expectToSettleOn(rig, state);
    // The loaded state is in the default mode, whose list has M15 in slot 9, so the host list must
    // have followed the load.
    EXPECT_EQ(rig.audio().parameterByHostIndex(9), &rig["M15"]);
}

// The mix is fully wet and the time is 20 ms, or 7.5 blocks, so the first 100 blocks fill the
// delay before measuring starts. From then on each block must peak above 0.1, since a block lost
// to another thread would come out silent.
TEST(HandOver, EditsLoadsAndSavesNeverCostABlock) {
    DelayRig rig;
    rig["M3"].setValue(1);
    rig["D6"].setValue(0.01);
    for (int block = 0; block < 100; ++block)
        rig.runBlock(0.25f, 0.25f);
    const Bytes state = savedStream(rig.component, StateMode::Preset);

    std::atomic<int> rounds = 0;
    const auto editor = repeatedly([&] {
        rig["F4"].setValue(0.1);
        loadStream(rig.component, state, StateMode::Preset);
        savedTree(rig.component, StateMode::Host);
        rig.host.takeCalls();
        ++rounds;
    });
    // Goes on until both sides have done enough, so that a slow editor thread still gets its 100
    // rounds against running blocks.
    for (int block = 0; block < 300 || rounds < 100; ++block)
        ASSERT_GT(rig.runBlock(0.25f, 0.25f), 0.1) << block;
}

TEST(HandOver, ASaveNeverPairsOneTimeModeWithTheTimeOfAnother) {
    DelayRig rig;
    auto& timeMode = rig["T7"];
    const auto stateIn = [&](float mode) {
        timeMode.setValue(mode, ChangeSource::Host);
        return savedStream(rig.component, StateMode::Host);
    };
    // This first result is dropped. It takes the time through one conversion, so that both
    // reference states below are made of values that have been converted, like those the
    // automation will produce.
    stateIn(0);
    const Bytes inMilliseconds = stateIn(1);
    const Bytes inNotes = stateIn(0);

    std::atomic<int> switches = 0;
    const auto automation = repeatedly([&] {
        // The first value is 1, while the rig was left at 0, so every write from the first on is a
        // real switch.
        timeMode.setValue(++switches % 2, ChangeSource::Host);
        rig.host.takeCalls();
        std::this_thread::yield();
    });
    for (int saves = 0; saves < 500 || switches < 500; ++saves) {
        const Bytes state = savedStream(rig.component, StateMode::Host);
        // Just two states are valid: milliseconds with its time and notes with its time. A mixture
        // of the two matches neither.
        ASSERT_TRUE(state == inNotes || state == inMilliseconds) << saves;
    }
}

TEST(HandOver, TwoWritersOfTimeModeLeaveTheTimeConvertedForTheModeThatWon) {
    // From a quarter note at 120 BPM, a switch to milliseconds keeps 500 ms and one to dotted notes keeps the quarter.
    // Should the second switch come while the first is still on its way, it may replace it; else it converts its time.
    constexpr float straight = 0, dotted = 0.25f, milliseconds = 1;
    constexpr float quarter = 4.5f / 8, dottedEighth = 3.5f / 8;
    // In the order of the rows: a quarter is 500 ms of the 2000 ms range; dotted time keeps the
    // quarter; a dotted quarter taken to milliseconds is 750 ms; and 500 ms taken to dotted time
    // gives the dotted eighth of 375 ms, as the dotted quarter would be longer.
    constexpr std::array<std::pair<float, float>, 4> outcomes{
        {{milliseconds, 500.0f / 2000}, {dotted, quarter}, {milliseconds, 750.0f / 2000}, {dotted, dottedEighth}}};
    DelayRig rig;
    auto& timeMode = rig["T7"];
    auto& delayTime = rig["D6"];
    // Two writers and the test thread meet twice in each trial, once to start and once when both
    // writes are done. Between trials the writers wait, so the test thread can read and reset the
    // values undisturbed.
    std::barrier start(3);
    std::atomic<bool> done = false;
    const auto writer = [&](float mode, ChangeSource source) {
        return std::jthread([&, mode, source] {
            while (true) {
                start.arrive_and_wait();
                // Checked right after the start barrier, which is where the writers wait when the
                // test thread sets done.
                if (done) return;
                timeMode.setValue(mode, source);
                start.arrive_and_wait();
            }
        });
    };
    const std::jthread host = writer(milliseconds, ChangeSource::Host);
    const std::jthread editor = writer(dotted, ChangeSource::Editor);

    int disagreements = 0;
    constexpr int trials = 20000;
    for (int trial = 0; trial < trials; ++trial) {
        // The mode goes first, because setting it converts the time; the quarter written
        // afterwards then stands as it is.
        timeMode.setValue(straight, ChangeSource::Host);
        delayTime.setValue(quarter, ChangeSource::Host);
        start.arrive_and_wait();
        start.arrive_and_wait();
        rig.host.takeCalls();
        const float mode = timeMode.getNormalizedValue();
        const float time = delayTime.getNormalizedValue();
        const bool agree = std::ranges::any_of(outcomes, [&](const auto& outcome) {
            return mode == outcome.first && std::abs(time - outcome.second) < 1e-6f;
        });
        disagreements += !agree;
        // Reports the first three cases in detail; the total is checked at the end.
        if (!agree && disagreements < 4) ADD_FAILURE() << "mode " << mode << " with time " << time;
    }
    // Set before the last arrival, so that the writers see it once released. They do not look at
    // their stop token, so without this the join at the end of the test would not return.
    done = true;
    start.arrive_and_wait();
    EXPECT_EQ(disagreements, 0) << "of " << trials;
}

// The second of two writers that set the same new mode finds it set, and must neither convert the time again nor let
// the core get the time before the mode that it was converted for.
TEST(HandOver, TwoWritersOfTheSameTimeModeConvertTheTimeOnce) {
    constexpr float straight = 0, milliseconds = 1;
    constexpr float quarter = 4.5f / 8;
    DelayRig rig;
    auto& timeMode = rig["T7"];
    auto& delayTime = rig["D6"];
    std::barrier start(3);
    std::atomic<bool> done = false;
    const auto writer = [&] {
        return std::jthread([&] {
            while (true) {
                start.arrive_and_wait();
                if (done) return;
                timeMode.setValue(straight, ChangeSource::Host);
                start.arrive_and_wait();
            }
        });
    };
    const std::jthread first = writer();
    const std::jthread second = writer();

    int wrong = 0;
    constexpr int trials = 2000;
    for (int trial = 0; trial < trials; ++trial) {
        timeMode.setValue(milliseconds, ChangeSource::Host);
        delayTime.setValue(500.0 / 2000, ChangeSource::Host);
        // Gives the core milliseconds and 500 ms, so that each trial starts with component and
        // core agreed.
        rig.runBlock();
        start.arrive_and_wait();
        if (trial % 2) rig.runBlock(); // sometimes while the writers are at work
        start.arrive_and_wait();
        rig.runBlock();
        rig.host.takeCalls();
        // 500 ms at 120 BPM is a quarter, in the middle of its step at 4.5/8. A second conversion,
        // or a time that reached the core ahead of its mode, would show as another value or text.
        const bool right = timeMode.getNormalizedValue() == straight && rig.textOf("D6") == "1/4" &&
                           std::abs(delayTime.getNormalizedValue() - quarter) < 1e-6f;
        wrong += !right;
        if (!right && wrong < 4) ADD_FAILURE() << "time " << rig.textOf("D6") << " in mode " << rig.textOf("T7");
    }
    done = true;
    start.arrive_and_wait();
    EXPECT_EQ(wrong, 0) << "of " << trials;
}

// The editor's thread waits for its turn, and the audio thread never does, whichever of them automates the time.
TEST(HandOver, AnEditOfTimeModeIsWhatTheHostHearsWhileTheTimeIsAutomated) {
    for (const bool fromTheAudioThread : {false, true}) {
        SCOPED_TRACE(fromTheAudioThread);
        DelayRig rig;
        auto& timeMode = rig["T7"];
        auto& delayTime = rig["D6"];
        int toldOther = 0;
        int readOther = 0;
        {
            const auto automation = repeatedly([&, step = 0]() mutable {
                // Steps the time from 0 to 0.99 in hundredths and starts again, so it keeps
                // changing during the edits.
                delayTime.setValue((++step % 100) / 100.0,
                                   fromTheAudioThread ? ChangeSource::AudioThread : ChangeSource::Host);
                if (fromTheAudioThread) rig.runBlock();
            });
            for (int trial = 0; trial < 20000; ++trial) {
                // The mode starts at 1 by default and trial 0 writes 0, so each of the 20000 edits
                // is a real switch.
                const float mode = trial % 2 ? 1.0f : 0.0f;
                timeMode.setValue(mode, ChangeSource::Editor);
                // Read as soon as the edit returns, so the host must have been told by then, and
                // with the edited mode itself. 0 and 1 are exact as floats, so plain comparison
                // will do.
                toldOther += rig.host.lastValueOf(timeMode.hostIndex()) != mode;
                readOther += timeMode.getNormalizedValue() != mode;
                rig.host.takeCalls();
            }
        }
        EXPECT_EQ(toldOther, 0);
        EXPECT_EQ(readOther, 0);
    }
}

TEST(HandOver, AStateLoadedAtAnyMomentOfASwitchOverStillSounds) {
    const Bytes state = wetState();
    DelayRig rig;
    // Numbers of blocks between switching the selectors and loading, to catch the switch-over at
    // different stages.
    for (const int blocksIntoTheDip : {0, 1, 5, 10, 11, 12}) {
        SCOPED_TRACE(blocksIntoTheDip);
        rig.runBlock();
        // The state was saved with all three selectors at 0, so the load turns each of them back,
        // and the next round again begins with a real switch.
        for (const char* selector : {"S5", "M14", "M8"})
            rig[selector].setValue(1);
        for (int block = 0; block < blocksIntoTheDip; ++block)
            rig.runBlock();
        expectToSettleOn(rig, state);
    }
}

} // namespace
} // namespace QV::TEST
