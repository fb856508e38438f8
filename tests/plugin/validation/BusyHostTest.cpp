/*
 * Plays the plug-in while other host threads automate it, save and restore its state and ask for
 * its texts, then checks sound, settings and presets. Repeating supplies most of these threads,
 * and the tests pace themselves by its finished rounds instead of by the clock. BusyHost owns the
 * instance that they share, which exists only after start. Where a test with such threads ends in
 * playsNormally, an inner scope joins them first, so that the check has the instance to itself.
 */
#include "Validation.h"
#include "host/OpenEditor.h"
#include "support/VirtualDisplay.h"

#include <gmock/gmock.h>

#include <atomic>
#include <list>
#include <thread>

namespace QV::TEST {
namespace {

using HOST::HostOpcode;
using HOST::Opcode;

/// A thread of the host's that does one thing over and over, as long as this object lives.
class Repeating {
public:
    // The thread keeps a pointer to this object, which therefore must not move. The atomic member
    // rules moving out, and the fixture's functions can return a Repeating only because it is
    // built in place at the caller.
    explicit Repeating(std::function<void(int round)> work)
        : thread_([this, work = std::move(work)](const std::stop_token& stop) {
              for (; !stop.stop_requested(); std::this_thread::sleep_for(std::chrono::milliseconds(1))) {
                  work(rounds_.load(std::memory_order_relaxed));
                  rounds_.fetch_add(1, std::memory_order_relaxed);
              }
          }) {}

    [[nodiscard]] bool waitForRounds(int count) const {
        // The first round counted may have begun before this call. From 7 finished rounds, a count
        // of 2 waits for 9, and only the second of them surely began after the call.
        const int goal = rounds_.load(std::memory_order_relaxed) + count;
        return waitUntil([&] { return rounds_.load(std::memory_order_relaxed) >= goal; });
    }

private:
    std::atomic<int> rounds_ = 0; ///< relaxed, so that it orders nothing that the plug-in should order itself
    // Last, so that the counter exists before the thread starts and outlives it: destruction stops
    // and joins the thread first.
    std::jthread thread_;
};

std::vector<std::string> displays(const HOST::Instance& plugIn) {
    std::vector<std::string> texts;
    // Names go in with the values, so a comparison also notices a parameter that is shown under
    // another name.
    for (std::int32_t index = 0; index < plugIn.record().parameterCount; ++index)
        texts.push_back(plugIn.text(Opcode::GetParameterName, index) + ' ' +
                        plugIn.text(Opcode::GetParameterDisplay, index));
    return texts;
}

/// Everything that a host shows of a plug-in.
void askForEverything(const HOST::Instance& plugIn) {
    displays(plugIn);
    plugIn.text(Opcode::GetProgramName);
    plugIn.dispatch(Opcode::GetProgram);
    PLATFORM::VST2::PinProperties pin;
    EXPECT_TRUE(plugIn.dispatch(Opcode::GetInputProperties, 1, 0, &pin));
    EXPECT_TRUE(plugIn.dispatch(Opcode::GetOutputProperties, 1, 0, &pin));
}

/// A host that answers each display update at once, on the thread that it arrives on.
class BusyHost : public testing::Test {
protected:
    void start() {
        plugIn.emplace(HOST::HostSettings{.onCallback = [this](const HOST::Callback& call) {
            if (call.opcode == HostOpcode::UpdateDisplay) askForEverything(*plugIn);
            return std::nullopt;
        }});
        plugIn->resume();
    }

    Repeating playWithAutomation() {
        return Repeating([this](int round) {
            // Walks through all parameters in turn with seven values from 0 to 1: round 9 sends
            // 2/6.
            plugIn->setParameter(round % plugIn->record().parameterCount, static_cast<float>(round % 7) / 6);
            EXPECT_TRUE(isSound(playBlock(*plugIn, noise(128, round, 0.5f))));
        });
    }

    Repeating saveAndRestore() {
        return Repeating([this](int round) {
            const HOST::Chunk state = plugIn->chunk();
            // Another program comes between saving and restoring, so the restored state has
            // something to replace while the audio thread plays.
            plugIn->dispatch(Opcode::SetProgram, 0, round % factoryPresetCount);
            EXPECT_GT(plugIn->setChunk(state), 0);
        });
    }

    // Before plugIn, so that the instance is destroyed while the display still exists.
    std::optional<VirtualDisplay> display;
    std::optional<InstalledPlugIn> plugIn;
};

TEST_F(BusyHost, SavesAndRestoresWhileAudioRunsAndTheEditorOpensAndCloses) {
    display.emplace();
    start();
    {
        const Repeating audio = playWithAutomation(), state = saveAndRestore();
        for (int opening = 0; opening < 2; ++opening) {
            HOST::Window window("Host");
            // Declared after its window, so it closes first, also when an ASSERT leaves the loop.
            HOST::OpenEditor editor(*plugIn, window);
            // The first is closed again before it has drawn anything.
            for (int idle = 0; idle < 12 * opening; ++idle) {
                editor.idle();
                // Keeps the editor open for at least 24 audio rounds and 12 state rounds in the
                // second opening, however fast the idle calls return.
                ASSERT_TRUE(audio.waitForRounds(2) && state.waitForRounds(1));
            }
        }
    }
    EXPECT_TRUE(playsNormally(*plugIn));
}

TEST_F(BusyHost, ChangesTheRateAndSuspendsWithoutStoppingItsOtherThreads) {
    start();
    {
        const Repeating audio = playWithAutomation(), state = saveAndRestore();
        const Repeating view([this](int) { askForEverything(*plugIn); });
        for (const float rate : {22050.0f, 192000.0f, 44100.0f, 96000.0f, 48000.0f}) {
            plugIn->dispatch(Opcode::SetSampleRate, 0, 0, nullptr, rate);
            ASSERT_TRUE(audio.waitForRounds(20) && state.waitForRounds(3));
            // The audio thread is not held back, so blocks may arrive while the plug-in is
            // suspended.
            plugIn->suspend();
            plugIn->dispatch(Opcode::SetResumed, 0, 1);
            plugIn->dispatch(Opcode::StartProcess);
        }
    }
    EXPECT_TRUE(playsNormally(*plugIn));
}

TEST_F(BusyHost, FindsEveryFactoryPresetWholeWhenItRestoresItWhilePlaying) {
    start();
    const Repeating audio([this](int round) { EXPECT_TRUE(isSound(playBlock(*plugIn, noise(256, round, 0.5f)))); });
    // A reference that no other thread touches: what it shows for a program is what the playing
    // instance must show after loading its state.
    InstalledPlugIn idle;

    for (std::int32_t program = 0; program < factoryPresetCount; ++program) {
        idle.dispatch(Opcode::SetProgram, 0, program);
        const std::string name = idle.text(Opcode::GetProgramName);
        ASSERT_EQ(idle.dispatch(Opcode::GetProgram), program);

        ASSERT_GT(plugIn->setChunk(idle.chunk()), 0) << name;
        ASSERT_TRUE(audio.waitForRounds(3));
        EXPECT_EQ(displays(*plugIn), displays(idle)) << name;
        EXPECT_EQ(plugIn->text(Opcode::GetProgramName), name);

        // Taken before the next line overwrites the reference with the state that has been through
        // the playing instance.
        const auto expected = displays(idle);
        ASSERT_GT(idle.setChunk(plugIn->chunk()), 0) << name;
        EXPECT_EQ(displays(idle), expected) << name;
    }
}

TEST(FactoryPresets, AllPlayOneAfterTheOther) {
    InstalledPlugIn plugIn;
    plugIn.resume(22050);
    for (std::int32_t program = 0; program < factoryPresetCount; ++program) {
        plugIn.dispatch(Opcode::SetProgram, 0, program);
        const Signal output = playBlock(plugIn, noise(8192, program, 0.5f));
        EXPECT_TRUE(isSound(output)) << plugIn.text(Opcode::GetProgramName);
        // Rules out silence, at a low threshold that leaves room for quiet presets.
        EXPECT_GT(rmsOf(output), 0.002) << plugIn.text(Opcode::GetProgramName);
    }
    EXPECT_TRUE(playsNormally(plugIn));
}

TEST(ManyInstances, PlayOnThreadsOfTheirOwnAndKeepTheirOwnSettings) {
    constexpr int threadCount = 4;
    constexpr int instancesPerThread = 8;

    // A list never moves its elements, so instances stay in place as more are added. Each thread
    // touches only its own list until all are joined.
    std::array<std::list<InstalledPlugIn>, threadCount> tracks;
    const auto fill = [&](int track) {
        for (int i = 0; i < instancesPerThread; ++i) {
            InstalledPlugIn& plugIn = tracks[track].emplace_back();
            // Gives every instance a program of its own, from 0 to 31: track 2 with i = 3 gets 19.
            // There must be at least 32 presets.
            plugIn.dispatch(Opcode::SetProgram, 0, track * instancesPerThread + i);
            plugIn.resume(44100);
            // Plays the older instances again after each new one, so each thread plays 1 + 2 + ...
            // + 8 = 36 blocks.
            for (InstalledPlugIn& each : tracks[track])
                EXPECT_TRUE(isSound(playBlock(each, noise(256, i, 0.5f))));
        }
    };
    {
        std::vector<std::jthread> threads;
        for (int track = 0; track < threadCount; ++track)
            threads.emplace_back(fill, track);
    }

    // Visits the instances in the order of their numbers, so a plain count gives the program that
    // each must have kept.
    for (std::int32_t program = 0; const auto& track : tracks)
        for (const InstalledPlugIn& plugIn : track)
            EXPECT_EQ(plugIn.dispatch(Opcode::GetProgram), program++);
    EXPECT_TRUE(playsNormally(tracks.back().back()));
}

} // namespace
} // namespace QV::TEST
