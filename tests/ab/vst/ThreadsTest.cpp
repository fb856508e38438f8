/*
 * Checks on which thread a plug-in calls its host back, and when. The fixture puts a plug-in into
 * a host whose callback records some opcodes with the thread they came on, and may run a test's
 * own hook. Tests cause changes on the UI thread, on a passing audio thread or from the host's own
 * calls, and then look at what has been recorded. The test's thread plays the host's, so a change
 * made elsewhere mostly shows up only after that thread has dispatched something.
 */
#include "TestPlugIn.h"

#include "qt/ApplicationHolder.h"
#include "support/WaitUntil.h"
#include "uia/app/Application.h"

#include <future>
#include <mutex>

namespace QV::TEST {
namespace {

using AB::ParameterSource;
using PLATFORM::callOnUiThread;
using testing::Each;
using testing::ElementsAre;

// Blocks until `work` is done, so it may capture the caller's locals by reference, and its result
// or exception reaches the caller. The launch policy matters: without it the work could run lazily
// inside get(), on the calling thread.
template <typename Work>
auto onAnotherThread(Work work) {
    return std::async(std::launch::async, work).get();
}

/// A plug-in with an application on the UI thread, in a host that notes its notifications and their threads.
class Threads : public testing::Test {
protected:
    // The holder and the application are made on the UI thread and before the plug-in, which is
    // made on the test's thread. The callback can already come while the plug-in is being built;
    // note() therefore uses no `host`, which is set only afterwards.
    Threads() {
        callOnUiThread([this] {
            holder_.emplace("test");
            application_.emplace();
        });
        plugIn.emplace(PlugInOptions{.host = observedBy([this](const HOST::Callback& call) { note(call); })});
        host = &*plugIn->host;
        host->resume();
    }

    // Takes things down in reverse: the plug-in goes while the application still exists, then the
    // application and its holder go on the UI thread that made them.
    ~Threads() override {
        plugIn.reset();
        callOnUiThread([this] {
            application_.reset();
            holder_.reset();
        });
    }

    /// Runs `work` as a timer or an input event would, with no host waiting.
    void asUiEvent(const std::function<void()>& work) {
        std::atomic<bool> done = false;
        // The comma sets `done` only after `work` has returned, so whatever the work recorded is
        // visible to the test once the wait ends.
        application_->post([&] { work(), done = true; });
        ASSERT_TRUE(waitUntil([&] { return done.load(); }));
    }

    void editGesture(ParameterSource source) {
        plugIn->binding->beginEdit(1, source);
        plugIn->binding->parameterChanged(1, 0.5f, source);
        plugIn->binding->endEdit(1, source);
    }

    // Optional so that the destructor can end it early and a test can build another one on a
    // different thread.
    std::optional<TestPlugIn> plugIn;
    // Points into `plugIn`, so it has to be set again whenever that is rebuilt.
    HOST::Instance* host = nullptr;
    std::vector<HostOpcode> notifications;
    // Runs parallel to `notifications`. Tests that clear only the opcodes keep the threads, so a
    // later check of this list covers everything since the start.
    std::vector<std::thread::id> notifiedOn;
    // Runs inside the host's callback, which lets a test call back into the plug-in from there.
    // The empty default spares note() a check.
    std::function<void()> whenNotified = [] {};

    void note(const HOST::Callback& call) {
        // Other callbacks, such as the question for the process level, are passed over; otherwise
        // the exact lists the tests expect would depend on them.
        constexpr std::array noted{HostOpcode::BeginEdit, HostOpcode::Automate, HostOpcode::EndEdit,
                                   HostOpcode::UpdateDisplay, HostOpcode::SizeWindow};
        if (std::ranges::count(noted, call.opcode) == 0) return;
        notifications.push_back(call.opcode);
        notifiedOn.push_back(std::this_thread::get_id());
        whenNotified();
    }

private:
    std::optional<qv::qt::ApplicationHolder> holder_;
    std::optional<UIA::Application> application_;
};

TEST_F(Threads, StateCallsRunOnTheUiThreadAndUpdateTheDisplayAfterwardsOnTheHosts) {
    plugIn->instrument->duringStateCall = [&] {
        EXPECT_TRUE(PLATFORM::isUiThread());
        plugIn->binding->updateDisplay();
        plugIn->binding->programChanged();
    };
    // No program has this number, so the check below also proves that the hook ran.
    std::intptr_t programSeen = -1;
    whenNotified = [&] { programSeen = host->dispatch(Opcode::GetProgram); };

    host->dispatch(Opcode::SetProgram, 0, 3);
    EXPECT_EQ(programSeen, 3);
    // One entry for two requests: the display update and the program change made during the state
    // call reach the host as a single notification, on the thread that dispatched.
    EXPECT_THAT(notifiedOn, ElementsAre(std::this_thread::get_id()));
}

TEST_F(Threads, EditorEventsWaitForTheHostsNextIdleOrClose) {
    plugIn->openEditor();
    for (const Opcode opcode : {Opcode::IdleEditor, Opcode::CloseEditor}) {
        notifications.clear();
        asUiEvent([&] {
            // The host's own gesture leaves no trace in the list below, which holds one gesture
            // and not two.
            editGesture(ParameterSource::Host);
            editGesture(ParameterSource::Editor);
            plugIn->binding->sizeWindow(10, 20);
        });
        EXPECT_THAT(notifications, testing::IsEmpty());
        host->dispatch(opcode);
        EXPECT_THAT(notifications, ElementsAre(HostOpcode::BeginEdit, HostOpcode::Automate, HostOpcode::EndEdit,
                                               HostOpcode::SizeWindow));
    }
    EXPECT_THAT(notifiedOn, Each(std::this_thread::get_id()));

    // With no editor open as well: the host may hand a callback to its GUI thread and wait, and that thread's next
    // request goes to the UI thread.
    notifications.clear();
    asUiEvent([&] {
        plugIn->binding->updateDisplay();
        plugIn->binding->parameterChanged(1, 0.5f, ParameterSource::Editor);
    });
    EXPECT_THAT(notifications, testing::IsEmpty());
    host->dispatch(Opcode::GetProgram);
    // The parameter change comes first although the display update was asked for before it.
    EXPECT_THAT(notifications, ElementsAre(HostOpcode::Automate, HostOpcode::UpdateDisplay));
    EXPECT_THAT(notifiedOn, Each(std::this_thread::get_id()));
}

TEST_F(Threads, DisplayUpdatesAskedForInBlocksComeAsOneWithTheHostsNextCallElsewhere) {
    plugIn->instrument->duringProcess = [&] {
        for (int i = 0; i < 3; ++i)
            plugIn->binding->updateDisplay();
    };
    std::atomic<int> updates = 0;
    whenNotified = [&] { ++updates; };
    const auto playOnAnAudioThread = [&] {
        std::jthread([&] {
            plugIn->processSilence(16);
            plugIn->processSilence(16);
            // A call from the thread that has just played must not deliver the update. If it did,
            // that thread's id would fail the check at the end.
            host->dispatch(Opcode::GetProgramName);
        }).join();
    };
    playOnAnAudioThread();
    host->dispatch(Opcode::GetProgram);
    EXPECT_EQ(updates, 1);

    // A host that idles on a timer, with nothing else to ask.
    updates = 0;
    playOnAnAudioThread();
    host->dispatch(Opcode::IdleEditor);
    EXPECT_EQ(updates, 1) << "with no editor open";

    plugIn->openEditor();
    updates = 0;
    playOnAnAudioThread();
    host->dispatch(Opcode::IdleEditor);
    EXPECT_EQ(updates, 1);
    EXPECT_THAT(notifiedOn, Each(std::this_thread::get_id()));
}

TEST_F(Threads, TheHostHearsNothingBeforeItHasTheRecord) {
    // The lambda captures nothing, so its count has to live in a static.
    static int automations = 0;
    const HostCallback callback = [](EffectRecord*, std::int32_t opcode, std::int32_t, std::intptr_t, void*, float) {
        return std::intptr_t{automations += static_cast<HostOpcode>(opcode) == HostOpcode::Automate};
    };
    callOnUiThread([&] { SmallBinding({callback}).parameterChanged(0, 1, ParameterSource::Editor); });
    EXPECT_EQ(automations, 0);
}

TEST_F(Threads, AProgramChangeOnTheAudioThreadDoesNotWaitForTheUiThread) {
    const auto changeProgram = [&] {
        // A block is played first, so the thread has already processed audio when it changes the
        // program.
        plugIn->processSilence(16);
        host->dispatch(Opcode::SetProgram, 0, 4);
        return host->dispatch(Opcode::GetProgram);
    };
    // The UI thread is blocked until the other thread is finished, so a program change that waited
    // for it would hang here. The host reads 4 at once; the instrument gets it later, hence the
    // wait below.
    EXPECT_EQ(callOnUiThread([&] { return onAnotherThread(changeProgram); }), 4);
    EXPECT_TRUE(waitUntil([&] { return plugIn->instrument->program == 4; }));
}

TEST_F(Threads, BlocksPlayAndHostChangesLandWhileAStateIsLoaded) {
    std::atomic<int> loads = 0;
    plugIn->instrument->duringStateCall = [&] {
        ++loads;
        // The load cannot go on until this block has been played, so a process call that waited
        // for the load would deadlock.
        EXPECT_THAT(onAnotherThread([&] { return plugIn->process({1}); }), Each(Each(1)));
        onAnotherThread([&] { host->setParameter(1, 0.75f); });
        EXPECT_EQ(host->parameter(1), 0.75f);
    };
    host->dispatch(Opcode::SetProgram, 0, 1);
    EXPECT_EQ(loads, 1);
}

TEST_F(Threads, AHostMayAskForTheStateWhenAChangeUpdatesItsDisplay) {
    plugIn->instrument->duringSetParameter = [&] { plugIn->binding->updateDisplay(); };
    std::promise<HOST::Chunk> chunk;
    // A promise can be set only once, so a second display update would throw here.
    whenNotified = [&] { chunk.set_value(host->chunk()); };
    host->setParameter(0, 2);
    host->suspend();
    auto answered = chunk.get_future();
    // Waits for a limited time, since get() alone would hang for good if the update never came.
    ASSERT_EQ(answered.wait_for(defaultPatience), std::future_status::ready);
    // These are the bytes of the float 2, 0x40000000, lowest byte first.
    EXPECT_THAT(answered.get(), ElementsAre(0, 0, 0, 0x40));
}

TEST_F(Threads, AChunkStaysValidAlthoughItsDisplayUpdateMakesTheHostAskForAnother) {
    plugIn->instrument->duringSetParameter = [&] { plugIn->binding->updateDisplay(); };
    whenNotified = [&] {
        // A 4 would be saved as 0, 0, 0x80, 0x40. The outer chunk must still show the 2, although
        // the nested call has saved something else in between.
        plugIn->instrument->values[0] = 4;
        host->chunk();
        plugIn->instrument->values[0] = 2;
    };
    host->setParameter(0, 2);
    EXPECT_THAT(host->chunk(), ElementsAre(0, 0, 0, 0x40));
    EXPECT_THAT(notifications, ElementsAre(HostOpcode::UpdateDisplay));
}

TEST_F(Threads, EachThreadsChangesArriveInOrderWhileStatesAreSaved) {
    constexpr int changesPerThread = 5000;
    std::jthread audio([&](const std::stop_token& stop) {
        for (std::array<float, 3> before{}; !stop.stop_requested(); std::this_thread::yield()) {
            EXPECT_THAT(plugIn->process({1}), Each(Each(1)));
            for (int index = 0; index < 3; ++index) {
                const float now = host->parameter(index);
                // Stores the new value and compares it with the one before. Each sender only
                // counts upwards, so a smaller value would mean that changes were swapped.
                EXPECT_GE(now, std::exchange(before[index], now));
            }
        }
    });
    {
        // The end of this block joins the senders, so the last chunk is taken when every change
        // has been sent.
        std::vector<std::jthread> senders;
        for (int index = 0; index < 3; ++index)
            senders.emplace_back([&, index] {
                for (int i = 1; i <= changesPerThread; ++i)
                    host->setParameter(index, static_cast<float>(i));
            });
        for (int i = 0; i < 20; ++i)
            host->chunk();
    }
    host->chunk();
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(host->parameter(index), changesPerThread);
}

// Hosts that answer the process level from one "engine running" flag call every thread realtime, their GUI thread
// too, which need not be the thread that made the instance.
TEST_F(Threads, AHostThatCallsEveryThreadRealtimeGetsTheEditorsGesturesAndNamesOnItsGuiThread) {
    plugIn.reset();
    onAnotherThread([&] {
        plugIn.emplace(PlugInOptions{.host = {.onCallback = [this](const HOST::Callback& call) {
                                         note(call);
                                         return call.opcode == HostOpcode::GetProcessLevel
                                                    ? std::optional<std::intptr_t>(2)
                                                    : std::nullopt;
                                     }}});
        plugIn->host->resume();
    });
    // The instance the fixture pointed to is gone.
    host = &*plugIn->host;
    onAnotherThread([&] { plugIn->processSilence(16); });

    plugIn->openEditor();
    asUiEvent([&] {
        editGesture(ParameterSource::Editor);
        plugIn->binding->updateDisplay();
    });
    host->dispatch(Opcode::IdleEditor);
    EXPECT_THAT(notifications, ElementsAre(HostOpcode::BeginEdit, HostOpcode::Automate, HostOpcode::EndEdit,
                                           HostOpcode::UpdateDisplay));
    EXPECT_THAT(notifiedOn, Each(std::this_thread::get_id()));
    EXPECT_EQ(host->text(Opcode::GetProgramName), "First");
    EXPECT_EQ(host->text(Opcode::GetProgramNameAt, 2), "First");
}

// What needs no waiting is answered on the audio thread too: the names of the programs, as the UI thread saw them last.
TEST_F(Threads, AnAudioThreadGetsTheProgramNamesWithoutWaitingForTheUiThread) {
    host->dispatch(Opcode::SetProgramName, 0, 0, const_cast<char*>("A name of twenty-six bytes"));
    std::array<std::string, 3> names;
    plugIn->instrument->duringProcess = [&] {
        names = {host->text(Opcode::GetProgramName), host->text(Opcode::GetProgramNameAt, 7),
                 host->text(Opcode::GetProgramNameAt, 8)};
    };
    onAnotherThread([&] { plugIn->processSilence(16); });
    // The name is cut to 23 characters, which with the closing zero makes 24 bytes. Index 7 still
    // has a name, while index 8 gives an empty text.
    EXPECT_THAT(names, ElementsAre("A name of twenty-six by", "A name of twenty-six by", ""));
}

} // namespace
} // namespace QV::TEST
