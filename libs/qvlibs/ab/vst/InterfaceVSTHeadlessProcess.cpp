/*
 * Handles the part of the binding that runs around audio: starting and stopping, blocks, MIDI in
 * both directions and the host's transport. `processEvents` only notes where the host's event list
 * is; `collectHostEvents` takes it while a block is processed, and `processReplacing` forgets it
 * at the end. `resumed_`, `blockEvents_` and `maxBlockSize_` are atomics and are used without the
 * state lock, while calls that suspend, start or stop the instrument hold it.
 */
#include "ab/vst/InterfaceVSTHeadless.h"

#include "gp/runtime/AudioThread.h"

#include <algorithm>
#include <cmath>

namespace QV::AB {

using namespace PLATFORM::VST2;

namespace {

/// Far above any converter, and low enough for the rate negotiation's whole numbers.
constexpr float highestSampleRate = 1e8f;

constexpr std::int32_t wantedTime = TimeInfo::playing | TimeInfo::positionValid | TimeInfo::tempoValid |
                                    TimeInfo::barStartValid | TimeInfo::loopValid | TimeInfo::signatureValid;

// Marks the thread for as long as the object lives, also when processing throws. It cannot be
// copied, since a copy would leave the scope twice.
class AudioCallbackScope {
public:
    AudioCallbackScope() { GP::enterAudioThreadScope(); }
    ~AudioCallbackScope() { GP::leaveAudioThreadScope(); }
    AudioCallbackScope(const AudioCallbackScope&) = delete;
    AudioCallbackScope& operator=(const AudioCallbackScope&) = delete;
};

/// A status byte without its channel, or a whole system status.
enum class MidiKind : std::uint8_t {
    NoteOff = 0x80,
    NoteOn = 0x90,
    KeyPressure = 0xA0,
    Controller = 0xB0,
    Program = 0xC0,
    ChannelPressure = 0xD0,
    PitchBend = 0xE0,
    TimeCode = 0xF1,
    SongPosition = MidiMessage::songPosition,
    SongSelect = 0xF3,
};

MidiKind kindOf(std::uint8_t status) {
    // Status 0x93, a note-on for the fourth channel, becomes 0x90. 0xF3 has no channel and stays
    // whole; masked, it would no longer be a song select.
    return static_cast<MidiKind>(status < MidiMessage::firstSystemStatus ? status & 0xF0 : status);
}

int dataByteCount(std::uint8_t status) {
    switch (kindOf(status)) {
    case MidiKind::NoteOff:
    case MidiKind::NoteOn:
    case MidiKind::KeyPressure:
    case MidiKind::Controller:
    case MidiKind::PitchBend:
    case MidiKind::SongPosition: return 2;
    case MidiKind::Program:
    case MidiKind::ChannelPressure:
    case MidiKind::TimeCode:
    case MidiKind::SongSelect: return 1;
    }
    // Reached by every status without an enumerator, which is then sent without data bytes.
    return 0;
}

MidiMessage messageOf(const MidiEvent& event) {
    MidiMessage message{event.bytes[0], static_cast<std::uint8_t>(event.bytes[1] & MidiMessage::dataMask),
                        static_cast<std::uint8_t>(event.bytes[2] & MidiMessage::dataMask)};
    const MidiKind kind = kindOf(message.status);
    // Maps cents to a fraction: -64 gives 0 and 32 gives 96 / 128 = 0.75. At zero cents the
    // message keeps its default detune.
    if ((kind == MidiKind::NoteOn || kind == MidiKind::NoteOff) && event.detuneCents != 0)
        message.detune = static_cast<float>(event.detuneCents + 64) / 128;
    return message;
}

TransportInfo transportOf(const TimeInfo& time) {
    TransportInfo info;
    if (time.flags & TimeInfo::playing) info.flags |= TransportInfo::playing;
    if (time.flags & TimeInfo::loopActive) info.flags |= TransportInfo::loopActive;
    if (time.flags & TimeInfo::positionValid) info.position.setFromBeats(time.position);

    // Checked after narrowing, because a tiny double can become zero as a float. An unusable tempo
    // leaves the default in place.
    const auto tempo = static_cast<float>(time.tempo);
    if ((time.flags & TimeInfo::tempoValid) && tempo > 0 && std::isfinite(tempo)) info.tempo = tempo;

    if (time.flags & TimeInfo::barStartValid) {
        info.flags |= TransportInfo::barStartValid;
        info.barStart.setFromBeats(time.barStart);
    }
    if (time.flags & TimeInfo::loopValid) {
        info.flags |= TransportInfo::loopValid;
        info.loopStart.setFromBeats(time.loopStart);
        info.loopEnd.setFromBeats(time.loopEnd);
    }
    if (time.flags & TimeInfo::signatureValid) {
        info.flags |= TransportInfo::signatureValid;
        info.numerator = time.numerator;
        info.denominator = time.denominator;
    }
    return info;
}

} // namespace

void InterfaceVSTHeadless::suspend() {
    // Both are cleared before the wait for the lock, so `isActive` turns false at once and the
    // host's event list is let go.
    resumed_ = false;
    blockEvents_ = nullptr;

    const auto lock = lockState();
    if (instrument()) instrument()->suspend();
    if (resampling()) resetResamplers();
}

void InterfaceVSTHeadless::resume() {
    publishLatency();
    resumed_ = true;
    host().wantMidi();
}

void InterfaceVSTHeadless::startProcess() {
    const auto lock = lockState();
    if (instrument()) instrument()->startProcess();
}

void InterfaceVSTHeadless::stopProcess() {
    const auto lock = lockState();
    if (instrument()) instrument()->stopProcess();
}

void InterfaceVSTHeadless::setHostSampleRate(float rate) {
    // Written as a negation so that NaN, which fails every comparison, is refused too. The
    // fraction is cut off below: 44100.5 becomes 44100.
    if (!(rate > 0 && rate <= highestSampleRate)) return;
    setSampleRate(static_cast<std::uint32_t>(rate));
    publishLatency();
}

void InterfaceVSTHeadless::setBlockSize(std::uint32_t frames) {
    // Keeps the largest size seen until `close`: after 512, a call with 256 leaves 512.
    maxBlockSize_ = std::max(maxBlockSize_.load(), frames);
}

void InterfaceVSTHeadless::publishLatency() {
    record().latencyFrames = getLatencyWithResampler();
}

void InterfaceVSTHeadless::processEvents(const EventArray& events) {
    // Only the address is kept, so the host's list has to stay valid until the next block has been
    // processed. A later list replaces one not yet collected.
    blockEvents_ = &events;
}

void InterfaceVSTHeadless::processReplacing(float** inputs, float** outputs, std::uint32_t frames) {
    const AudioCallbackScope audioCallback;
    const RequestRouter::BlockScope block(router_);
    // Some hosts may send audio without resuming first; a block counts as proof that the instance
    // is running.
    resumed_ = true;
    process(inputs, outputs, frames);
    // Whatever was not collected is dropped, since the host may reuse the list after this call.
    blockEvents_ = nullptr;
}

bool InterfaceVSTHeadless::isHostOffline() {
    return host().processLevel() == ProcessLevel::Offline;
}

TransportInfo InterfaceVSTHeadless::getHostTime() {
    const TimeInfo* time = host().time(wantedTime);
    return time ? transportOf(*time) : TransportInfo{};
}

void InterfaceVSTHeadless::collectHostEvents() {
    // Taken out in one step, so that a second call within the block does not deliver the same
    // events again. If MIDI is not wanted, the list is dropped.
    const EventArray* events = blockEvents_.exchange(nullptr);
    if (!events || !wantsEvents(EventMask::midi)) return;
    for (const MidiEvent* event : *events)
        if (event && event->type == MidiEvent::midiType && event->bytes[0] < MidiMessage::firstSystemStatus)
            addHostMidi(event->deltaFrames, messageOf(*event));
}

void InterfaceVSTHeadless::sendMidiEvent(std::int32_t offset, const MidiMessage& message) {
    // The offset is kept between 0 and the largest block: with 512, -3 becomes 0 and 600 becomes
    // 512.
    MidiEvent event{.deltaFrames = std::clamp(offset, 0, static_cast<std::int32_t>(maxBlockSize_.load())),
                    .bytes = {message.status}};
    const int dataBytes = dataByteCount(message.status);
    if (dataBytes >= 1) event.bytes[1] = message.data1 & MidiMessage::dataMask;
    if (dataBytes >= 2) event.bytes[2] = message.data2 & MidiMessage::dataMask;
    // The event is captured by value, because the callback may run after this function has
    // returned.
    tellHost([this, event] { host().sendMidi(event); });
}

} // namespace QV::AB
