/*
 * Defines the opcodes, records and function types that cross between host and plug-in. The host
 * calls through the pointers in `EffectRecord`, the plug-in calls back through `HostCallback`, and
 * the opcode decides what the index, value, data and option slots mean. The two sides are compiled
 * apart, so numbers, field order, widths and padding are the contract. Static asserts pin sizes
 * and key offsets, so that a change which moves those fields stops the build.
 */
#pragma once

#include "platform/os/FourCharCode.h"

#include <array>
#include <cstddef>
#include <cstdint>

/// The binary interface between a VST 2 host and a plug-in on 64-bit systems: only what this project speaks.
namespace QV::PLATFORM::VST2 {

/// The host's records and requests hold four-character codes as signed 32-bit numbers.
constexpr std::int32_t fourCharacterCode(const char (&text)[5]) {
    // The parameter is an array of exactly five, four characters and the terminator, so a literal
    // of another length does not compile.
    return static_cast<std::int32_t>(fourCharCode(text));
}

inline constexpr std::int32_t recordMagic = fourCharacterCode("VstP");
inline constexpr std::int32_t protocolVersion = 2400;

/// What a host asks of a plug-in.
enum class Opcode : std::int32_t {
    // The numbers are the protocol itself. Gaps must stay gaps, and a new entry needs its explicit
    // value.
    Open = 0,
    Close = 1,
    SetProgram = 2,
    GetProgram = 3,
    SetProgramName = 4,
    GetProgramName = 5,
    GetParameterLabel = 6,
    GetParameterDisplay = 7,
    GetParameterName = 8,
    SetSampleRate = 10,
    SetBlockSize = 11,
    SetResumed = 12,
    GetEditorRect = 13,
    OpenEditor = 14,
    CloseEditor = 15,
    IdleEditor = 19,
    GetChunk = 23,
    SetChunk = 24,
    ProcessEvents = 25,
    CanBeAutomated = 26,
    SetParameterFromText = 27,
    GetProgramNameAt = 29,
    GetInputProperties = 33,
    GetOutputProperties = 34,
    GetCategory = 35,
    GetEffectName = 45,
    GetVendorName = 47,
    GetProductName = 48,
    GetVendorVersion = 49,
    VendorSpecific = 50,
    CanDo = 51,
    GetParameterProperties = 56,
    GetProtocolVersion = 58,
    EditorKeyDown = 59,
    EditorKeyUp = 60,
    StartProcess = 71,
    StopProcess = 72,
};

/// What a plug-in asks of its host.
enum class HostOpcode : std::int32_t {
    Automate = 0,
    GetProtocolVersion = 1,
    WantMidi = 6,
    GetTime = 7,
    ProcessEvents = 8,
    IoChanged = 13,
    SizeWindow = 15,
    GetProcessLevel = 23,
    GetVendorName = 32,
    GetProductName = 33,
    GetVendorVersion = 34,
    VendorSpecific = 35,
    CanDo = 37,
    UpdateDisplay = 42,
    BeginEdit = 43,
    EndEdit = 44,
};

// Compare with `Yes` rather than testing for nonzero, since `No` is -1 and would count as true.
enum class CanDo : std::int32_t { No = -1, Unknown = 0, Yes = 1 };
enum class Category : std::int32_t { Effect = 1, Synth = 2, Spatializer = 5, SurroundEffect = 7 };
// `Host::processLevel` casts the host's number unchecked, so a value outside this list can turn
// up. The 0 of an unreachable host reads as `Unknown`.
enum class ProcessLevel : std::int32_t { Unknown = 0, User = 1, Realtime = 2, Prefetch = 3, Offline = 4 };

struct EffectRecord;

/// Both directions share one signature; `opcode` is an `Opcode` or a `HostOpcode`.
using Dispatcher = std::intptr_t (*)(EffectRecord* effect, std::int32_t opcode, std::int32_t index, std::intptr_t value,
                                     void* data, float option);
using HostCallback = Dispatcher;
using ProcessFunction = void (*)(EffectRecord* effect, float** inputs, float** outputs, std::int32_t frames);

/// One plug-in instance as its host sees it.
struct EffectRecord {
    // Bits to be joined in `flags`: an instrument with an editor that can replace has 0x01 + 0x10
    // + 0x100 = 0x111.
    static constexpr std::int32_t hasEditor = 0x01;
    static constexpr std::int32_t canMono = 0x08;
    static constexpr std::int32_t canReplace = 0x10;
    static constexpr std::int32_t stateIsChunk = 0x20;
    static constexpr std::int32_t isSynth = 0x100;

    // Four bytes of padding follow, which puts `dispatcher` at 8; four pointers of 8 bytes then
    // bring `programCount` to 40.
    std::int32_t magic = recordMagic;
    Dispatcher dispatcher = nullptr;
    ProcessFunction processAccumulating = nullptr;
    void (*setParameter)(EffectRecord* effect, std::int32_t index, float value) = nullptr;
    float (*getParameter)(EffectRecord* effect, std::int32_t index) = nullptr;
    std::int32_t programCount = 0;
    std::int32_t parameterCount = 0;
    std::int32_t inputCount = 0;
    std::int32_t outputCount = 0;
    std::int32_t flags = 0;
    // Pointer-sized, so four bytes of padding come after `flags` and these words fill 64 to 79.
    std::array<std::intptr_t, 2> hostWords{};
    std::int32_t latencyFrames = 0;
    // Together with `ioRatio` these take 84 to 95, which lets `plugInObject` start at 96 without
    // padding.
    std::array<std::int32_t, 2> unusedWords{};
    float ioRatio = 1;
    void* plugInObject = nullptr;
    void* hostObject = nullptr;
    std::int32_t uniqueId = 0;
    std::int32_t version = 1;
    ProcessFunction processReplacing = nullptr;
    void (*processDoubles)(EffectRecord* effect, double** inputs, double** outputs, std::int32_t frames) = nullptr;
    // Fills the record up: 136 bytes before it and 56 here make 192.
    std::array<char, 56> spare{};
};
// These numbers assume pointers of 8 bytes; a 32-bit build stops here instead of giving hosts a
// record of another shape.
static_assert(sizeof(EffectRecord) == 192);
static_assert(offsetof(EffectRecord, programCount) == 40 && offsetof(EffectRecord, flags) == 56);
static_assert(offsetof(EffectRecord, latencyFrames) == 80 && offsetof(EffectRecord, plugInObject) == 96);
static_assert(offsetof(EffectRecord, uniqueId) == 112 && offsetof(EffectRecord, processReplacing) == 120);

/// The host's time at the start of a block. Positions are in quarter notes.
struct TimeInfo {
    // The first two bits are states of the transport; those ending in `Valid` tell which fields
    // can be read. The same bits form the argument of `Host::time`: position and tempo together
    // are 0x200 + 0x400 = 0x600.
    static constexpr std::int32_t playing = 0x2;
    static constexpr std::int32_t loopActive = 0x4;
    static constexpr std::int32_t positionValid = 0x200;
    static constexpr std::int32_t tempoValid = 0x400;
    static constexpr std::int32_t barStartValid = 0x800;
    static constexpr std::int32_t loopValid = 0x1000;
    static constexpr std::int32_t signatureValid = 0x2000;

    double frame = 0;
    double sampleRate = 0;
    double systemNanoseconds = 0;
    double position = 0;
    double tempo = 0;
    double barStart = 0;
    double loopStart = 0;
    double loopEnd = 0;
    std::int32_t numerator = 0;
    std::int32_t denominator = 0;
    // Eight doubles and the signature take 72 bytes, so these three words end at 84, where `flags`
    // must be.
    std::array<std::int32_t, 3> synchronisation{};
    std::int32_t flags = 0;
};
static_assert(sizeof(TimeInfo) == 88 && offsetof(TimeInfo, position) == 24 && offsetof(TimeInfo, flags) == 84);

/// Every kind of event starts with the first four fields; the rest holds only for `midiType`.
struct MidiEvent {
    static constexpr std::int32_t midiType = 1;

    std::int32_t type = midiType;
    // The 32 bytes of the record less the 8 of `type` and of this field.
    std::int32_t payloadSize = 24;
    std::int32_t deltaFrames = 0;
    std::int32_t flags = 0;
    std::int32_t noteLength = 0;
    std::int32_t noteOffset = 0;
    std::array<std::uint8_t, 4> bytes{};
    std::int8_t detuneCents = 0;
    std::uint8_t releaseVelocity = 0;
    std::array<char, 2> spare{};
};
static_assert(sizeof(MidiEvent) == 32 && offsetof(MidiEvent, bytes) == 24);

/// The head of an event array: `count` pointers follow it in memory.
struct EventArray {
    std::int32_t count = 0;
    std::intptr_t spare = 0;

    // The head is 16 bytes, so `this + 1` is where the pointers begin. That holds only for a head
    // that lies in front of its pointers: a copy of the head alone would read whatever follows it.
    const MidiEvent* const* begin() const { return reinterpret_cast<const MidiEvent* const*>(this + 1); }
    // A negative count gives an empty range, not an end that lies before the beginning.
    const MidiEvent* const* end() const { return begin() + (count > 0 ? count : 0); }
};
static_assert(sizeof(EventArray) == 16);

/// An event array together with room for its pointers.
template <std::size_t capacity>
struct EventArrayOf {
    // Must stay the first member, directly before the pointers, since `begin` finds them by
    // address. `head.count` must not exceed `capacity`.
    EventArray head;
    std::array<const MidiEvent*, capacity> events{};
};

struct ParameterProperties {
    static constexpr std::int32_t isSwitch = 0x1;
    static constexpr std::int32_t hasIntegerRange = 0x2;
    static constexpr std::int32_t hasFloatSteps = 0x4;
    static constexpr std::int32_t hasIntegerSteps = 0x8;

    float step = 0;
    float smallStep = 0;
    float largeStep = 0;
    // Filled by `copyText`, this holds up to 63 bytes of text and the terminator, and `shortLabel`
    // up to 7.
    std::array<char, 64> label{};
    std::int32_t flags = 0;
    std::int32_t integerMinimum = 0;
    std::int32_t integerMaximum = 0;
    std::int32_t integerStep = 0;
    std::int32_t largeIntegerStep = 0;
    std::array<char, 8> shortLabel{};
    std::array<char, 48> grouping{};
};
static_assert(sizeof(ParameterProperties) == 152 && offsetof(ParameterProperties, flags) == 76);
static_assert(offsetof(ParameterProperties, shortLabel) == 96);

// The host reads these numbers from `PinProperties`, so they must not be closed up into a
// sequence.
enum class SpeakerArrangement : std::int32_t {
    UserDefined = -2,
    Mono = 0,
    Cinema30 = 6,
    Music30 = 7,
    Music40 = 11,
    Surround50 = 14,
    Surround51 = 15,
    Cinema61 = 18,
    Cinema71 = 22,
};

struct PinProperties {
    static constexpr std::int32_t isActive = 0x1;
    static constexpr std::int32_t isStereo = 0x2;
    static constexpr std::int32_t hasArrangement = 0x4;

    std::array<char, 64> label{};
    std::int32_t flags = 0;
    // The default is 0, the same as `Mono`, so the value alone does not show whether an
    // arrangement was chosen; `hasArrangement` does.
    SpeakerArrangement arrangement = SpeakerArrangement::Mono;
    std::array<char, 8> shortLabel{};
    std::array<char, 48> spare{};
};
static_assert(sizeof(PinProperties) == 128 && offsetof(PinProperties, flags) == 64);

// Holds edges in the order top, left, bottom, right: an editor 800 wide and 600 high at the origin
// is {0, 0, 600, 800}. Sixteen signed bits end at 32767.
struct EditorRect {
    std::int16_t top = 0;
    std::int16_t left = 0;
    std::int16_t bottom = 0;
    std::int16_t right = 0;
};
static_assert(sizeof(EditorRect) == 8);

} // namespace QV::PLATFORM::VST2
