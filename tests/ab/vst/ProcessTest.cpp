/*
 * Runs blocks through the plug-in and checks what reaches the instrument, the outputs and the
 * host. The fixture is itself a resumed `TestPlugIn`: a test queues changes or MIDI, plays a block
 * with `process` or `processSilence`, and reads what the instrument recorded. Order matters,
 * because queued events are taken up by the next block, and a state change made before that block
 * must win over them. Tests that need a host with answers of its own build a separate plug-in.
 */
#include "TestPlugIn.h"

#include <cfenv>
#include <limits>

namespace QV::TEST {
namespace {

using AB::Event;
using AB::MidiMessage;
using AB::ParameterChange;
using AB::ParameterSource;
using testing::Each;
using testing::ElementsAre;

/// Resumed, with the transport standing so that the clock adds no events.
class Process : public testing::Test, public TestPlugIn {
protected:
    Process() {
        host->time().flags = 0;
        host->resume();
    }

    // The array holds pointers into `midi_`, so both are members and stay valid for the block that
    // follows. The array is made for 8 events, and nothing here checks that a longer list fits.
    void sendMidi(std::vector<MidiEvent> events) {
        midi_ = std::move(events);
        array_.head.count = static_cast<std::int32_t>(midi_.size());
        // The lambda takes its argument by reference; by value, it would store the address of a
        // temporary copy.
        std::ranges::transform(midi_, array_.events.begin(), [](const MidiEvent& event) { return &event; });
        host->dispatch(Opcode::ProcessEvents, 0, 0, &array_);
    }

private:
    std::vector<MidiEvent> midi_;
    EventArrayOf<8> array_;
};

// A host reads back what it wrote at once, and a write counts whether blocks follow or not.
TEST_F(Process, TakesAHostsChangeAtOnceWhetherResumedOrNot) {
    host->setParameter(1, 0.5f);
    EXPECT_EQ(host->parameter(1), 0.5f);
    host->suspend();
    host->setParameter(1, 0.75f);
    EXPECT_EQ(host->parameter(1), 0.75f);
}

TEST(HostChanges, WaitForOtherWritersOnlyOnAThreadKnownToPlayNoAudio) {
    auto level = ProcessLevel::Realtime;
    TestPlugIn plugIn({.host = {.onCallback = [&](const HOST::Callback& callback) -> std::optional<std::intptr_t> {
                           if (callback.opcode != HostOpcode::GetProcessLevel) return std::nullopt;
                           return static_cast<std::intptr_t>(level);
                       }}});
    plugIn.host->resume();
    const std::pair<ProcessLevel, ParameterSource> cases[] = {{ProcessLevel::Realtime, ParameterSource::AudioThread},
                                                              {ProcessLevel::Prefetch, ParameterSource::AudioThread},
                                                              {ProcessLevel::Unknown, ParameterSource::AudioThread},
                                                              {ProcessLevel::User, ParameterSource::Host},
                                                              {ProcessLevel::Offline, ParameterSource::Host}};
    for (const auto& [hostSays, expected] : cases) {
        level = hostSays;
        // Each write comes from a new thread that has played no block, so the host's answer has to
        // decide. No block runs before `lastSource` is read, so the write must reach the
        // instrument within the call itself.
        std::jthread([&] { plugIn.host->setParameter(1, 0.5f); }).join();
        EXPECT_EQ(plugIn.instrument->lastSource, expected) << static_cast<int>(hostSays);
    }

    level = ProcessLevel::User;
    plugIn.instrument->duringProcess = [&] { plugIn.host->setParameter(2, 1); };
    plugIn.processSilence(16);
    EXPECT_EQ(plugIn.instrument->lastSource, ParameterSource::AudioThread) << "inside a block";
}

TEST(PostedChanges, KeepTheirOrderBeyondThePool) {
    AB::EventQueue queue;
    std::vector<ParameterChange> expected, taken;
    for (int i = 0; i < 2500; ++i) {
        // The value is the running number, so a lost or swapped change shows: number 5 is
        // parameter 1 with value 5.
        queue.post({i % 4, static_cast<float>(i)});
        expected.push_back({i % 4, static_cast<float>(i)});
    }
    queue.takePosted([&](const ParameterChange& change) { taken.push_back(change); });
    EXPECT_EQ(taken, expected);
}

TEST_F(Process, AppliesTheChangesThatTheInstrumentLeaves) {
    // The instrument's loop now ends before it fetches anything, so the instrument itself does not
    // apply the queued change.
    instrument->fetchesEvents = false;
    host->setParameter(2, 0.5f);
    processSilence(0);
    EXPECT_EQ(host->parameter(2), 0.5f);
}

TEST_F(Process, NeverLetsAQueuedChangeOverwriteNewerState) {
    const float saved = 0.25f;
    // Each change of state comes with the value that it must leave in parameter 0. Program 5 sets
    // 5 / 10 = 0.5, and the chunk is the four bytes of one float.
    const std::pair<std::function<void()>, float> cases[] = {
        {[&] { host->dispatch(Opcode::SetChunk, 0, sizeof saved, const_cast<float*>(&saved)); }, saved},
        {[&] { host->dispatch(Opcode::SetProgram, 0, 5); }, 0.5f},
        {[&] { host->suspend(), host->setParameter(0, 0.75f), host->resume(); }, 0.75f},
    };
    for (const auto& [changeState, value] : cases) {
        // This 1 is still queued when the state changes. If it stayed in the queue, the block
        // below would fetch it and put 1 over the newer value.
        host->setParameter(0, 1);
        changeState();
        processSilence(16);
        EXPECT_EQ(host->parameter(0), value);
    }
}

TEST_F(Process, SavesAChangeThatNoBlockHasTaken) {
    host->setParameter(0, 2);
    // 2.0f is 0x40000000, stored with its lowest byte first.
    EXPECT_THAT(host->chunk(), ElementsAre(0, 0, 0, 0x40));
}

TEST_F(Process, SortsMidiIntoTheBlockAndLeavesOutSystemMessages) {
    binding->setMidiPort(3);
    // Offsets are brought into the 64 frames and sorted: -20 becomes 0, 7 stays, 5000 becomes 63.
    // Data bytes lose their top bit, so 0x87 arrives as 0x07 and 0xFF as 0x7F. The 0xF8 message
    // and the event of type 6 do not arrive. The detune of 32 on the note reaches the instrument
    // as 0.75, while the controller message keeps the default.
    sendMidi({{.deltaFrames = 5000, .bytes = {0xB0, 0x87, 0xFF}, .detuneCents = 10},
              {.deltaFrames = 7, .bytes = {0x91, 60, 100}, .detuneCents = 32},
              {.deltaFrames = 8, .bytes = {0xF8}},
              {.type = 6, .bytes = {0x90}},
              {.deltaFrames = -20, .bytes = {0x80, 60}}});
    processSilence(64);
    EXPECT_THAT(instrument->events,
                ElementsAre(Event{0, MidiMessage{0x80, 60, 0, 3}}, Event{7, MidiMessage{0x91, 60, 100, 3, 0.75f}},
                            Event{63, MidiMessage{0xB0, 0x07, 0x7F, 3}}));
    // A second block without new events must not see the first block's events again.
    processSilence(64);
    EXPECT_THAT(instrument->events, testing::IsEmpty());
}

TEST_F(Process, ScalesMidiOffsetsToTheInternalRate) {
    instrument->rates = {48000};
    host->resume(96000);
    // Frame 41 at 96000 is 20.5 at 48000, and is rounded down to 20.
    sendMidi({{.deltaFrames = 41, .bytes = {0x90}}});
    processSilence(64);
    EXPECT_THAT(instrument->events, ElementsAre(testing::Field(&Event::offset, 20)));
}

TEST_F(Process, PassesNoEventThatTheMaskLeavesOut) {
    binding->setEventMask(0);
    // One parameter change and one MIDI event are queued, so the empty mask has to hold back both
    // kinds.
    host->setParameter(0, 1);
    sendMidi({{.bytes = {0x90}}});
    processSilence(16);
    EXPECT_THAT(instrument->events, testing::IsEmpty());
}

TEST_F(Process, ClipsWhenAskedAndZeroesWhatIsSilentOrSwitchedOff) {
    EXPECT_THAT(process({-3, 0.5f, 3}), Each(ElementsAre(-3, 0.5f, 3)));
    binding->setClipOutputs(true);
    EXPECT_THAT(process({-3, 0.5f, 3}), Each(ElementsAre(-1, 0.5f, 1)));

    // A set bit switches a channel off: bit 1 zeroes the second output, and the first plays on.
    instrument->outputBlocks().blocks[0]->setChannelMask(0b10);
    EXPECT_THAT(process({1}), ElementsAre(ElementsAre(1), ElementsAre(0)));
    // The instrument still writes its samples; the silent flag has to override them in both
    // channels.
    instrument->outputBlocks().blocks[0]->setSilent(true);
    EXPECT_THAT(process({1}), Each(ElementsAre(0)));
}

TEST_F(Process, FlushesDenormalsAndGivesTheHostItsArithmeticBack) {
    // A quarter of the smallest normal float is a denormal, which must come out as 0.
    instrument->gain = 0.25f;
    // An unusual rounding mode stands for the host's own setting. It is read back right after the
    // block and then restored, so that the checks below run with the normal mode.
    std::fesetround(FE_UPWARD);
    const auto outputs = process({std::numeric_limits<float>::min()});
    EXPECT_EQ(std::fegetround(), FE_UPWARD);
    std::fesetround(FE_TONEAREST);

    EXPECT_THAT(outputs, Each(ElementsAre(0)));
    // `volatile` keeps the compiler from working out the division beforehand. A result above 0
    // shows that denormals count again on this thread once the block is over.
    const volatile float smallest = std::numeric_limits<float>::min();
    EXPECT_GT(smallest / 4, 0);
}

TEST_F(Process, MeasuresTheLoadOfABlockAndCapsTheAverage) {
    instrument->duringProcess = [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); };
    processSilence(1);
    // The sleep lasts at least 1 ms, or 1e6 ns, and one frame at 48000 about 20.8 µs, which makes
    // a load of 4800 percent. The bound is 1.1 times that, 5280, so the instant figure is not
    // capped, unlike the average below.
    EXPECT_GE(binding->cpuLoadInstant(), 1e6f * 48000 * 1.1e-7f);
    EXPECT_EQ(binding->cpuLoad(), 100);
}

TEST_F(Process, IsSilentWhenABufferIsMissing) {
    float input = 1, output = 99;
    // The first channel has both its buffers, yet it must be zeroed too: a copy would give 1, and
    // an untouched buffer 99.
    host->process(std::array<float*, 2>{&input, nullptr}, std::array<float*, 2>{&output, nullptr}, 1);
    EXPECT_EQ(output, 0);
    host->process({}, {}, 1);
}

TEST(ChannelCounts, UseExactlyThePointersThatTheHostGives) {
    // All four cases expect 1: the signal is 1, and the instrument takes 1 as its input when it
    // has none, as in the first case.
    for (const auto& [inputs, outputs] : {std::pair{0, 2}, {1, 1}, {3, 3}, {2, 5}}) {
        TestPlugIn plugIn({inputs, outputs});
        EXPECT_THAT(plugIn.process({1, 1}), testing::AllOf(testing::SizeIs(outputs), Each(Each(1)))) << inputs;
    }
    EXPECT_THAT(TestPlugIn({.layout = AB::ChannelLayout::None}).process({1}), Each(Each(0)));
}

TEST(OfflineRendering, FollowsTheHostsProcessLevel) {
    auto level = ProcessLevel::Offline;
    TestPlugIn plugIn({.host = {.onCallback = [&](const HOST::Callback& callback) -> std::optional<std::intptr_t> {
                           if (callback.opcode != HostOpcode::GetProcessLevel) return std::nullopt;
                           return static_cast<std::intptr_t>(level);
                       }}});
    plugIn.processSilence(1);
    EXPECT_TRUE(plugIn.instrument->offline);
    // There is no resume between the blocks, so the level has to be asked for again for the
    // instrument to leave offline mode.
    level = ProcessLevel::Realtime;
    plugIn.processSilence(1);
    EXPECT_FALSE(plugIn.instrument->offline);
}

TEST(MidiOutput, SendsOnlyTheBytesOfTheMessage) {
    std::vector<MidiEvent> sent;
    TestPlugIn plugIn({.host = observedBy([&](const HOST::Callback& callback) {
                           if (callback.opcode != HostOpcode::ProcessEvents) return;
                           for (const MidiEvent* event : *static_cast<const EventArray*>(callback.data))
                               sent.push_back(*event);
                       })});
    plugIn.host->resume(48000, 256);
    // A size announced while resumed does not move the limit: the offset 1000 is cut to 256, the
    // size given to `resume`, and not to 64.
    plugIn.host->dispatch(Opcode::SetBlockSize, 0, 64);

    // The status byte decides how many data bytes go out: two for 0x93 and 0xF2, one for 0xC5 and
    // 0xF3, none for 0xF8. The rest stay 0, and those sent lose their top bit, so 0x81 becomes 1.
    const std::array<std::uint8_t, 4> expected[] = {{0x93, 1, 2}, {0xF2, 1, 2}, {0xC5, 1}, {0xF3, 1}, {0xF8}};
    for (const auto& bytes : expected) {
        plugIn.binding->sendMidiEvent(1000, {bytes[0], 0x81, 0x82});
        EXPECT_EQ(sent.back().bytes, bytes);
        EXPECT_EQ(sent.back().deltaFrames, 256);
    }
    EXPECT_EQ(sent.size(), 5u);
}

} // namespace
} // namespace QV::TEST
