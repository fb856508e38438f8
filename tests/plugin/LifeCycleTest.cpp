/*
 * Checks the installed library as a host meets it: its exported entries, how it describes itself,
 * and how instances are made, played and closed. Several tests end in the helper that pushes a
 * tone through an instance, since an instance that merely exists may still be unusable. The last
 * tests bring in other processes: one that keeps the settings lock while instances come and go,
 * and a child that exits with an instance open. The lock tests write the same settings file under
 * the home folder, so each sets up its contents before making an instance.
 */
#include "plugin/InstalledPlugIn.h"
#include "support/ChildProcess.h"
#include "support/PrivateHome.h"
#include "support/Signals.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <future>
#include <list>
#include <optional>
#include <regex>
#include <thread>

namespace QV::TEST {
namespace {

using HOST::Opcode;
using testing::Each;

// Resumes the instance itself, so callers need not. The tone is processed in place: the left
// buffer holds the output afterwards, and an instance that gives silence answers false.
bool plays(HOST::Instance& plugIn) {
    Signal left = sine(440, 48000, 2048, 0.5), right = left;
    plugIn.resume();
    plugIn.processStereo(left, right);
    return rmsOf(left) > 0.05;
}

TEST(Module, ExportsItsTwoEntriesAndNothingElse) {
    // The output is compared whole, so one more exported symbol, or one missing, fails. nm sorts
    // by name, which fixes the order of the two lines.
    ChildProcess nm(
        {"nm", "--dynamic", "--defined-only", "--extern-only", "--format=just-symbols", installedLibraryPath()});
    ASSERT_EQ(nm.wait(), 0) << nm.errors();
    EXPECT_EQ(nm.output(), "QVCreatePlugInInstance\nVSTPluginMain\n");
}

TEST(Module, DescribesItselfToTheHost) {
    const InstalledPlugIn plugIn;
    const auto& record = plugIn.record();
    EXPECT_EQ(record.uniqueId, 0x51762442);
    EXPECT_EQ(record.flags, 0x39);
    EXPECT_EQ((std::array{record.programCount, record.parameterCount, record.inputCount, record.outputCount,
                          record.latencyFrames}),
              (std::array{128, 19, 2, 2, 0}));

    EXPECT_EQ(plugIn.text(Opcode::GetEffectName), "Vantrel");
    EXPECT_EQ(plugIn.text(Opcode::GetProductName), "Vantrel");
    EXPECT_EQ(plugIn.dispatch(Opcode::GetVendorVersion), 0x010603);
    for (const auto& [capability, answer] : {std::pair{"sendVstEvents", -1},
                                             {"sendVstMidiEvent", -1},
                                             {"receiveVstEvents", 1},
                                             {"receiveVstMidiEvent", 1}})
        EXPECT_EQ(plugIn.canDo(capability), answer) << capability;

    // The property's id goes in the low half: 14 is asked for as 0x5156000E.
    constexpr std::int32_t readProperty = 0x5156'0000;
    for (const auto& [id, expected] : {std::pair{14, std::string("Vantrel\0#", 9)},
                                       {18, std::string("\0########", 9)},
                                       {12, std::string("\2\0\0\0#####", 9)}}) {
        // The filler shows how far each answer writes. "Vantrel" and its terminator take 8 of the
        // 9 bytes, so one # must survive; property 12 writes 4 and leaves five. Without a buffer
        // the call must answer 0.
        std::string buffer(9, '#');
        EXPECT_EQ(plugIn.dispatch(Opcode::VendorSpecific, readProperty | id, 0, buffer.data()), 1);
        EXPECT_EQ(buffer, expected);
        EXPECT_EQ(plugIn.dispatch(Opcode::VendorSpecific, readProperty | id), 0);
    }
}

TEST(Instances, AreIndependentAndOutliveOneAnother) {
    std::list<InstalledPlugIn> plugIns(3);
    const auto untouched = plugIns.back().values();
    plugIns.front().set("Feedback", 0.875f);
    ASSERT_EQ(plugIns.front().get("Feedback"), 0.875f);
    EXPECT_EQ(plugIns.back().values(), untouched);

    // Three instances play, then two, then one, so each later one is played again after an earlier
    // one has closed.
    for (; !plugIns.empty(); plugIns.pop_front())
        for (InstalledPlugIn& plugIn : plugIns)
            EXPECT_TRUE(plays(plugIn));
}

TEST(Instances, CanBeCreatedAgainAfterTheLastWasClosedAndTheLibraryUnloaded) {
    for (int round = 0; round < 3; ++round) {
        // Declared before the instance and therefore destroyed after it: the instance must close
        // while the library's code is still there.
        const HOST::Library library(installedLibraryPath());
        HOST::Instance plugIn(library.mainEntry());
        EXPECT_TRUE(plays(plugIn));
    }
}

TEST(Instances, ComeAndGoOnSeveralThreadsAtOnce) {
    std::vector<std::jthread> threads;
    for (int i = 0; i < 3; ++i)
        threads.emplace_back([] {
            for (int round = 0; round < 2; ++round) {
                // The thread that creates the instance has ended before the instance plays, and a
                // different one plays and closes it.
                auto plugIn = std::async(std::launch::async, [] { return std::make_unique<InstalledPlugIn>(); }).get();
                EXPECT_TRUE(plays(*plugIn));
            }
        });
}

TEST(Instances, AskTheirHostOnTheThreadThatCreatesThem) {
    std::vector<std::thread::id> threads;
    const InstalledPlugIn plugIn({.onCallback = [&](const HOST::Callback&) {
        threads.push_back(std::this_thread::get_id());
        return std::nullopt;
    }});
    // Each alone would also pass for an empty list, hence the demand for more than 16 calls.
    EXPECT_THAT(threads, testing::AllOf(testing::SizeIs(testing::Gt(16u)), Each(std::this_thread::get_id())));
}

TEST(Instances, AreRefusedToAnUnfitHostWithoutSpoilingTheNextAttempt) {
    // Four refusals: no callback at all, a host that answers 0 to everything, a negative input
    // count and an enormous output count. The instance made afterwards must still play.
    EXPECT_EQ(installedLibrary().mainEntry()(nullptr), nullptr);
    EXPECT_THROW(InstalledPlugIn({.onCallback = [](const HOST::Callback&) { return 0; }}), std::runtime_error);
    EXPECT_THROW(HOST::Instance(installedLibrary().makerEntry(1, -1, 2)), std::runtime_error);
    EXPECT_THROW(HOST::Instance(installedLibrary().makerEntry(1, 2, 1 << 30)), std::runtime_error);

    InstalledPlugIn plugIn;
    EXPECT_TRUE(plays(plugIn));
}

TEST(Instances, WriteEveryOutputOfAnyChannelCount) {
    for (const auto& [inputCount, outputCount] : {std::pair{1, 1}, {1, 2}, {0, 2}, {3, 5}, {2, 0}}) {
        HOST::Instance plugIn(installedLibrary().makerEntry(7, inputCount, outputCount));
        EXPECT_EQ(plugIn.record().uniqueId, 7);
        plugIn.resume();

        Signal input = sine(440, 48000, 512, 0.5);
        // A channel that the plug-in leaves unwritten keeps its 99 and fails the peak check below.
        std::vector outputs(outputCount, Signal(input.size(), 99));
        std::vector<float*> outputPointers(outputCount);
        std::ranges::transform(outputs, outputPointers.begin(), [](Signal& output) { return output.data(); });
        plugIn.process(std::vector(inputCount, input.data()), outputPointers, input.size());

        for (int channel = 0; channel < outputCount; ++channel) {
            EXPECT_LT(peakOf(outputs[channel]), 2);
            // Sound is due in the first two outputs only, and only with an input. With 3 inputs
            // and 5 outputs, channels 0 and 1 sound and 2 to 4 are exactly zero; with 0 and 2,
            // both are zero.
            EXPECT_EQ(peakOf(outputs[channel]) > 0, inputCount > 0 && channel < 2) << inputCount << ' ' << channel;
        }
    }
}

TEST(Instances, AreMadeAndClosedWhileAStoppedProcessHoldsTheSettingsLock) {
    const auto settings = homeFolder() / ".config/Quorvel/registry.json";
    writeFile(settings, R"({"Software\\Quorvel\\Vantrel": {"DefaultViewSize": 150}, "Software\\Other": {"a": 1}})");
    const std::string before = readFile(settings);
    std::optional<StoppedLockHolder> holder(std::in_place, std::filesystem::path(settings) += ".lock");
    // Runs on another thread so that a creation or close that blocks on the lock shows up as a
    // timeout here.
    auto made = std::async(std::launch::async, [] { return plays(*std::make_unique<InstalledPlugIn>()); });
    const bool returned = made.wait_for(std::chrono::minutes(1)) == std::future_status::ready;
    EXPECT_EQ(readFile(settings), before);
    // Must come before the assertion: a future from std::async waits for its task when destroyed,
    // so returning early with the lock still held could hang the test.
    holder.reset();
    ASSERT_TRUE(returned) << "the host waited for the stopped process";
    EXPECT_TRUE(made.get());
}

TEST(Instances, CloseAtOnceAndCleanlyWhileAnotherProcessHoldsTheSettingsLock) {
    const auto settings = homeFolder() / ".config/Quorvel/registry.json";
    const auto waitingEvents = homeFolder() / ".local/share/Quorvel/Vantrel/UserData.json";
    writeFile(settings, R"({"Software\\Quorvel\\Vantrel": {"DefaultViewSize": 150}})");
    // Events left by earlier sessions would upset the count of starts below.
    std::filesystem::remove(waitingEvents);
    std::optional<InstalledPlugIn> plugIn(std::in_place);
    const auto timedClose = [&] {
        const auto start = std::chrono::steady_clock::now();
        plugIn.reset();
        return std::chrono::steady_clock::now() - start;
    };
    // The time of a close with the lock free is the yardstick; the hindered one may take up to a
    // second more.
    const auto unhindered = timedClose();

    plugIn.emplace();
    // Taken only once the instance is open, so that the timing covers the close alone.
    std::optional<StoppedLockHolder> holder(std::in_place, std::filesystem::path(settings) += ".lock");
    const auto hindered = timedClose();
    plugIn.emplace(); // the next session, with the lock still kept
    timedClose();
    holder.reset();
    plugIn.emplace(); // and one after it
    timedClose();

    EXPECT_LT(hindered, unhindered + std::chrono::seconds(1)) << "the last close waited for the stopped process";
    // Unsent, the events of every session wait in the file, each start saying how the session before it ended.
    const std::string events = readFile(waitingEvents);
    const std::regex start(R"("event":"Application start")");
    const std::regex abnormal(R"("Abnormal termination":1\b)");
    // Four sessions were opened: the unhindered one, the hindered one, one more under the lock and
    // one after its release.
    EXPECT_EQ(std::distance(std::sregex_iterator(events.begin(), events.end(), start), std::sregex_iterator()), 4)
        << events;
    EXPECT_FALSE(std::regex_search(events, abnormal)) << "a session that closed was reported as a crash";
}

TEST(HostProcess, MayExitWithAnInstanceOpen) {
    // This style runs the test binary afresh for the child instead of continuing in a fork, which
    // would carry over only the calling thread. The environment set next is inherited by that
    // child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    setenv("LSAN_OPTIONS", "detect_leaks=0", 1); // Leaving the instance behind is the point.
    const auto exitWhilePlaying = [] {
        InstalledPlugIn plugIn;
        // std::exit runs the destructors of static objects but not of locals, so the instance is
        // still open while the process is torn down. A crash there ends in a signal, not in code
        // 0.
        std::exit(plays(plugIn) ? 0 : 1);
    };
    EXPECT_EXIT(exitWhilePlaying(), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace QV::TEST
