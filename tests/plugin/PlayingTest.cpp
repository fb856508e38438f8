/*
 * Plays the installed plug-in through the test host and checks what comes out: echo timing,
 * block-size independence, parameter texts, saved state, and state loads that race playback. Tests
 * set parameters by name, resume the plug-in at a rate, push signals through leftOutput and judge
 * the left channel or the values read back. The plug-in keeps its echoes and glides between calls,
 * so the order of set, resume and play is part of each test. loadStatesWhilePlaying adds a second
 * thread that plays while the caller loads states.
 */
#include "plugin/InstalledPlugIn.h"
#include "support/Signals.h"
#include "support/WaitUntil.h"

#include <gmock/gmock.h>

#include <cmath>
#include <thread>

namespace QV::TEST {
namespace {

using HOST::HostOpcode;
using HOST::Opcode;

constexpr float sampleRate = 48000;

// The input is taken by value and processed in place, so the returned signal is the left output.
// Both channels start out with the same samples. Successive calls continue one stream, which lets
// a caller play silence to hear the tail of what it sent before.
Signal leftOutput(HOST::Instance& plugIn, Signal input, std::size_t blockSize = 512) {
    Signal right = input;
    plugIn.processStereo(input, right, blockSize);
    return input;
}

std::vector<std::string> parameterNames(const HOST::Instance& plugIn) {
    std::vector<std::string> names;
    for (std::int32_t index = 0; index < plugIn.record().parameterCount; ++index)
        names.push_back(plugIn.text(Opcode::GetParameterName, index));
    return names;
}

/// Steps through the delay times until the host is shown this one.
void chooseDelayTime(InstalledPlugIn& plugIn, std::string_view text) {
    // Tries 65 evenly spaced values from 0 to 1 and stops at the first that shows the text, which
    // leaves the parameter set there. FAIL returns from this function only, so the calling test
    // goes on after a miss.
    for (int step = 0; step <= 64; ++step) {
        plugIn.set("Delay Time", static_cast<float>(step) / 64);
        if (plugIn.display("Delay Time") == text) return;
    }
    FAIL() << "No delay time reads " << text;
}

TEST(Echo, FollowsTheHostsTempoAtAnyRate) {
    // A quarter note lasts 60 / tempo seconds: 0.5 s at 120 BPM, 0.667 s at 90 and 0.4 s at 150.
    for (const auto& [rate, tempo] : {std::pair{48000.0f, 120.0}, {44100.0f, 90.0}, {96000.0f, 150.0}}) {
        InstalledPlugIn plugIn;
        plugIn.set("Mix", 1);
        plugIn.set("Feedback", 0);
        plugIn.set("Time Mode", 0);
        chooseDelayTime(plugIn, "1/4");
        plugIn.time().tempo = tempo;
        plugIn.resume(rate);

        // The delay time glides to its place.
        const auto second = static_cast<std::size_t>(rate);
        leftOutput(plugIn, Signal(3 * second));
        // One second outlasts the longest of the three delays, so the echo falls within this
        // buffer.
        const Signal output = leftOutput(plugIn, impulse(second, 0.5f));
        // Compares magnitudes, so an echo of either sign is found. Its index over the rate is the
        // delay in seconds: 24000 / 48000 is 0.5.
        const auto echo = std::ranges::max_element(output, {}, [](float sample) { return std::abs(sample); });
        EXPECT_NEAR((echo - output.begin()) / rate, 60 / tempo, 0.001) << rate;
    }
}

TEST(StateChunk, KeepsNotesThatFitTheProjectsTempoButNotTheDefaultOne) {
    // At the projects' own tempos both notes fit: 2/1. is twelve quarters, 3.6 s at 200 BPM, and
    // 1/32 at 70 BPM runs at about 9.3 Hz. A load that judged them by 120 BPM would change them.
    const std::tuple<double, const char*, const char*> cases[] = {
        {200, "Delay Time", "2/1."}, // 6 s at 120 BPM, more than the lines hold
        {70, "Rate", "1/32"},        // 16 Hz at 120 BPM, more than the LFO runs at
    };
    for (const auto& [tempo, name, note] : cases) {
        InstalledPlugIn saved;
        saved.time().tempo = tempo;
        saved.set("Time Mode", 0.3f);
        saved.set("Modulation", 0.5f);
        saved.set("Sync", 1);
        saved.resume(sampleRate);
        leftOutput(saved, Signal(4096));
        saved.set(name, 0.99f);
        leftOutput(saved, Signal(4096));
        // Stops here if the note was never reached, since the comparison after reopening would
        // then prove nothing.
        ASSERT_EQ(saved.display(name), note);

        InstalledPlugIn reopened;
        reopened.time().tempo = tempo;
        reopened.setChunk(saved.chunk());
        reopened.resume(sampleRate);
        // Read once before a block has run and again after one, because either the load or the
        // playing could move the value.
        EXPECT_EQ(reopened.display(name), note);
        leftOutput(reopened, Signal(4096));
        EXPECT_EQ(reopened.display(name), note);
    }
}

TEST(Sound, DoesNotDependOnTheHostsBlockSize) {
    const auto render = [](std::size_t blockSize) {
        InstalledPlugIn plugIn;
        plugIn.set("Feedback", 0.5f);
        // The longest block announced here has to cover the largest size rendered below, 4096.
        plugIn.resume(sampleRate, 4096);
        return leftOutput(plugIn, noise(30000, 3, 0.25f), blockSize);
    };
    const Signal reference = render(128);
    // Guards the comparison: a plug-in that merely passed the noise through would agree with
    // itself at any block size.
    EXPECT_GT(largestDifference(reference, noise(30000, 3, 0.25f)), 0.05);
    // 30000 samples are no multiple of 4096 or 128, so those renders also end in a shorter
    // remainder.
    for (const std::size_t blockSize : {1, 100, 4096})
        EXPECT_LT(largestDifference(render(blockSize), reference), 1e-5) << blockSize;
}

TEST(Suspending, ForgetsTheEchoes) {
    InstalledPlugIn plugIn;
    plugIn.set("Feedback", 0.8f);
    plugIn.resume(sampleRate);
    leftOutput(plugIn, noise(24000, 1, 0.5f));
    // Silence goes in, so whatever is heard is the tail. Without this check the one after resuming
    // could pass on a plug-in that never echoed.
    EXPECT_GT(peakOf(leftOutput(plugIn, Signal(24000))), 0.01);

    plugIn.suspend();
    plugIn.resume(sampleRate);
    EXPECT_LT(peakOf(leftOutput(plugIn, Signal(24000))), 1e-4);
}

TEST(HostParameters, ChangeTheirMeaningWithTheModeAndTheHostIsTold) {
    // Atomic, so that the counts hold whichever thread the plug-in calls back on.
    std::atomic<int> displayUpdates = 0, automations = 0;
    InstalledPlugIn plugIn({.onCallback = [&](const HOST::Callback& call) {
        displayUpdates += call.opcode == HostOpcode::UpdateDisplay;
        automations += call.opcode == HostOpcode::Automate;
        return std::nullopt;
    }});
    // There are 19 slots, with "-" for those without a meaning in this mode. Index 9 reads
    // "Saturation" here and becomes "Quality" once the mode changes.
    EXPECT_THAT(parameterNames(plugIn),
                testing::ElementsAre("Time Mode", "Delay Time", "Mix", "Feedback", "Stereo Mode", "-", "In", "Out",
                                     "Mode", "Saturation", "LoCut", "HiCut", "Modulation", "-", "-", "-", "-", "-",
                                     "-"));
    plugIn.resume(sampleRate);
    // Drops the updates caused by construction and resuming, so only those of the mode change are
    // counted.
    displayUpdates = 0;

    plugIn.set("Mode", 0.5f);
    leftOutput(plugIn, Signal(64));
    EXPECT_EQ(plugIn.display("Mode"), "Vintage");
    EXPECT_EQ(plugIn.parameterIndex("Quality"), 9);
    // The host may be told some time after the block, hence the wait. The exact count after it
    // catches a repeated notice, and a change that the host made itself must not come back as
    // automation.
    EXPECT_TRUE(waitUntil([&] { return displayUpdates > 0; }));
    EXPECT_EQ(displayUpdates, 1);
    EXPECT_EQ(automations, 0);
}

TEST(HostParameters, IgnoreUnknownIndexesAndValuesThatAreNoNumbers) {
    InstalledPlugIn plugIn;
    const auto before = plugIn.values();
    // One below the first index, the first past the last of the 19, and one far outside.
    for (const std::int32_t index : {-1, 19, 1 << 30}) {
        plugIn.setParameter(index, 1);
        EXPECT_EQ(plugIn.parameter(index), 0);
        // The joined text is empty only if both the name and the display are.
        EXPECT_EQ(plugIn.text(Opcode::GetParameterName, index) + plugIn.text(Opcode::GetParameterDisplay, index), "");
    }
    plugIn.set("Mix", NAN);
    // Also fails if the NaN was stored, since NaN equals nothing, itself included.
    EXPECT_EQ(plugIn.values(), before);
}

TEST(StateChunk, CarriesAnEditToAnotherInstanceAlthoughNoBlockRan) {
    InstalledPlugIn source, target;
    source.resume(sampleRate);
    target.resume(sampleRate);
    source.set("Mode", 1);
    source.set("Feedback", 0.625f);
    const HOST::Chunk chunk = source.chunk();
    // Pins the header: four identifying bytes, then the version 1 in four bytes, lowest first.
    EXPECT_THAT(std::span(chunk).first(8), testing::ElementsAre(0x42, 0x24, 0x76, 0x51, 1, 0, 0, 0));

    // Differs from the source's 0.625, so the later match can only come from the chunk.
    target.set("Feedback", 0.125f);
    EXPECT_EQ(target.setChunk(chunk), std::ssize(chunk));
    leftOutput(target, Signal(64));
    EXPECT_EQ(target.get("Feedback"), 0.625f);
    EXPECT_EQ(target.values(), source.values());
    // Mode decides what the slots are called, so the names show that it travelled along with the
    // values.
    EXPECT_EQ(parameterNames(target), parameterNames(source));
}

TEST(StateChunk, OfAnotherKindIsRefusedAndChangesNothing) {
    InstalledPlugIn plugIn;
    const HOST::Chunk good = plugIn.chunk();
    // Edited after the good chunk was taken, so a refused chunk that was applied all the same
    // would show in the values.
    plugIn.set("Mix", 0.125f);
    const auto before = plugIn.values();

    HOST::Chunk otherId = good, otherVersion = good;
    otherId[0] ^= 1;
    otherVersion[4] = 2;
    // Six bytes end in the middle of the version; eight hold the whole header with nothing behind
    // it.
    for (const HOST::Chunk& chunk : {otherId, otherVersion, HOST::Chunk(good.begin(), good.begin() + 6),
                                     HOST::Chunk(good.begin(), good.begin() + 8)}) {
        EXPECT_EQ(plugIn.setChunk(chunk), 0);
        EXPECT_EQ(plugIn.values(), before);
    }
}

/// Loads states that differ in these parameters while another thread plays, and answers the quietest block's level.
double loadStatesWhilePlaying(InstalledPlugIn& plugIn, std::initializer_list<std::string_view> parameters) {
    plugIn.set("Mix", 0.25f);
    plugIn.resume(sampleRate);
    leftOutput(plugIn, Signal(8192));
    std::vector<HOST::Chunk> states;
    for (const float value : {0.0f, 0.5f, 0.75f}) {
        for (const std::string_view name : parameters)
            plugIn.set(name, value);
        states.push_back(plugIn.chunk());
    }

    // A plain double will do: only the audio thread writes it, and it is read after that thread
    // has been joined.
    double quietest = 1;
    std::atomic<int> blocks = 0;
    std::jthread audio([&](const std::stop_token& stop) {
        for (; !stop.stop_requested(); std::this_thread::yield())
            quietest = std::min(quietest, rmsOf(leftOutput(plugIn, noise(128, ++blocks, 0.5f))));
    });
    // Runs until there were both 60 loads and 200 blocks, so a fast loader cannot finish before
    // enough blocks have raced it.
    for (int load = 0; load < 60 || blocks < 200; ++load) {
        EXPECT_GT(plugIn.setChunk(states[load % states.size()]), 0);
        // Editing, displaying and saving between loads makes these calls race the playing thread
        // too.
        plugIn.set("Feedback", 0.25f);
        plugIn.display("Delay Time");
        EXPECT_FALSE(plugIn.chunk().empty());
    }
    // Assigning an empty jthread requests the stop and joins, which has to come before quietest is
    // read.
    audio = {};
    return quietest;
}

TEST(StateLoads, NeverCostASilentBlock) {
    InstalledPlugIn plugIn;
    EXPECT_GT(loadStatesWhilePlaying(plugIn, {"Feedback", "Delay Time"}), 0.02);
}

// A change of mode dips the sound on purpose.
TEST(StateLoads, ThatRaceChangesOfModeLeaveNoLastingSilence) {
    InstalledPlugIn plugIn;
    // The level is ignored, as the dips may reach silence. What counts is that sound returns after
    // another half second.
    loadStatesWhilePlaying(plugIn, {"Mode", "Modulation", "Stereo Mode"});
    leftOutput(plugIn, Signal(24000));
    EXPECT_GT(rmsOf(leftOutput(plugIn, noise(128, 1, 0.5f))), 0.02);
}

} // namespace
} // namespace QV::TEST
