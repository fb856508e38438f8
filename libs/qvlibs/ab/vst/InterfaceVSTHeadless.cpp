/*
 * Carries a VST 2 host's requests to an instrument and the instrument's notifications back to the
 * host. A request enters at `dispatcher`, which has the router pick a route: an answer from
 * atomics and remembered names, a trip to the UI thread, or the calling thread itself. Requests
 * that change state pass through `changeState`, which first applies a program change parked in
 * `pendingProgram_` and afterwards refreshes the remembered names. A timer does the same for a
 * parked change that no request picks up. Notifications go through `tellHost`, which drops them
 * while `hostHasRecord_` is false.
 */
#include "ab/vst/InterfaceVSTHeadless.h"

#include "gp/runtime/Log.h"
#include "gp/runtime/Module.h"
#include "uia/app/AppModule.h"
#include "uia/app/ApplicationHeadless.h"
#include "uia/app/Framework.h"
#include "uia/events/EventTimerManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace QV::AB {

using namespace PLATFORM::VST2;

namespace {

constexpr std::int32_t timerPeriodMs = 40;

/// The property of the maker's hosts that takes a blob of two words from a plug-in.
constexpr std::int32_t hostBlobProperty = 50;
// The tag fills the upper part of the index and the property number the lower, the same split that
// `vendorSpecific` undoes for calls the other way.
constexpr std::int32_t hostBlobIndex = vendorTag("QV") | hostBlobProperty;

/// In the order of the bits of `HostInfo::hostCaps`.
constexpr const char* hostCapabilities[] = {"sendVstEvents",
                                            "sendVstMidiEvent",
                                            "sendVstTimeInfo",
                                            "receiveVstEvents",
                                            "receiveVstMidiEvent",
                                            "receiveVstTimeInfo",
                                            "reportConnectionChanges",
                                            "acceptIOChanges",
                                            "sizeWindow",
                                            "asyncProcessing",
                                            "offline",
                                            "supplyIdle",
                                            "supportShell",
                                            "openFileSelector",
                                            "editFile",
                                            "closeFileSelector"};

// Matched by exact name in `canDo`; a name that is not listed is answered with Unknown, not with
// No.
constexpr std::pair<std::string_view, CanDo> ownCapabilities[] = {{"sendVstEvents", CanDo::Yes},
                                                                  {"sendVstMidiEvent", CanDo::Yes},
                                                                  {"sendVstTimeInfo", CanDo::Yes},
                                                                  {"receiveVstEvents", CanDo::Yes},
                                                                  {"receiveVstMidiEvent", CanDo::Yes},
                                                                  {"receiveVstTimeInfo", CanDo::Yes},
                                                                  {"conformsToWindowRules", CanDo::Yes},
                                                                  {"ZPXCallbacks", CanDo::Yes},
                                                                  {"offline", CanDo::No},
                                                                  {"noRealTime", CanDo::No}};

// Runs in the constructor's initializer list, so a bad count throws before the interface base is
// built. `std::cmp_greater` compares the signed count with the limit by value, whatever the
// limit's type. Zero is allowed.
std::uint32_t checkedChannelCount(std::int32_t count) {
    if (count < 0 || std::cmp_greater(count, AudioBlock::maxChannels))
        throw std::invalid_argument(fmt::format("A plug-in cannot have {} channels", count));
    return static_cast<std::uint32_t>(count);
}

HostInfo askHostInfo(const Host& host) {
    HostInfo info{.vendor = host.vendorName(), .product = host.productName(), .vendorVersion = host.vendorVersion()};
    info.hostId = identifyHost(info.vendor, info.product, info.vendorVersion);
    // The position in the table is the bit: "sendVstEvents" is bit 0 and adds 1, "sizeWindow" is
    // bit 8 and adds 256. Reordering the table would change the meaning of `hostCaps`.
    for (std::size_t bit = 0; bit < std::size(hostCapabilities); ++bit)
        if (host.canDo(hostCapabilities[bit]) != 0) info.hostCaps |= 1u << bit;
    return info;
}

} // namespace

InterfaceVSTHeadless::InterfaceVSTHeadless(const VSTInstanceParams& params)
    : Effect(params.audioMaster),
      ZPXAwareInterface(checkedChannelCount(params.numInputs), checkedChannelCount(params.numOutputs)),
      programNames_(params.numPrograms) {
    // The record is what the host reads directly, so it is filled before the constructor returns.
    // `programCount` also bounds the loop that remembers the program names.
    record().uniqueId = params.uniqueId;
    record().programCount = params.numPrograms;
    record().parameterCount = params.numParams;
    record().inputCount = params.numInputs;
    record().outputCount = params.numOutputs;
    setHostInfo(PLATFORM::callOnCaller([this] { return askHostInfo(host()); }));
}

InterfaceVSTHeadless::~InterfaceVSTHeadless() {
    // Here rather than in the base, because a closing instrument may still notify its host.
    stopTellingHost();
    // Named with its class because a destructor cannot reach an override in a derived class, whose
    // part of the object is already gone.
    InterfaceVSTHeadless::close();
}

bool InterfaceVSTHeadless::open() {
    if (!InterfaceBase::open()) return false;
    // Latency and names are ready before the timer starts, so the first tick and the first answers
    // from memory find them filled. If the base fails to open, no timer is left behind.
    publishLatency();
    rememberProgramNames();
    timer_ = UIA::EventTimerManager::addTimer(*this, timerPeriodMs, 0);
    return true;
}

void InterfaceVSTHeadless::close() {
    // The timer goes first, so that no tick reaches an instrument that is closing. The exchange
    // leaves null behind, so a second close does not hand over the old entry again.
    UIA::EventTimerManager::removeTimer(*this, std::exchange(timer_, nullptr));
    setEditor(nullptr);
    setEditorOpen(false);
    InterfaceBase::close();
    // `setBlockSize` only ever raises this value, so a reopened instance has to start again from
    // zero.
    maxBlockSize_ = 0;
}

std::intptr_t InterfaceVSTHeadless::dispatcher(const Request& request) {
    // A request shows that the host holds the record by now. It also ends the silence that
    // `stopTellingHost` began.
    hostHasRecord_ = true;
    const bool audioThread = router_.isAudioThread(request, resumed_, editorOpen_);
    const RequestRouter::Route route = router_.routeOf(request, audioThread, editorOpen_);

    // What waits goes out at the start of every call from a thread that plays no audio, and at its end, but for a
    // state that the host has yet to copy: a host may answer a display update by reading the state again, into the
    // same buffer.
    const bool tellsHost = !audioThread && request.opcode != Opcode::Close;
    if (tellsHost) sendWaitingCallbacks();
    const std::intptr_t answer = answerOn(route, request);
    // For Close the test ends at the local `tellsHost`, so no member is used here after the
    // answer.
    if (tellsHost && !RequestRouter::readsState(request)) sendWaitingCallbacks();
    return answer;
}

std::intptr_t InterfaceVSTHeadless::answerOn(RequestRouter::Route route, const Request& request) {
    switch (route) {
    case RequestRouter::Route::WithoutWaits: return answerWithoutWaits(request);
    // The calling thread needs the result, so it waits here until the UI thread has finished; the
    // request captured by reference stays valid for that long.
    case RequestRouter::Route::UiThread: return PLATFORM::callOnUiThread([&] { return handleOnUiThread(request); });
    case RequestRouter::Route::Here: break;
    }
    return handleRequest(request);
}

std::intptr_t InterfaceVSTHeadless::answerWithoutWaits(const Request& request) {
    switch (request.opcode) {
    // Only the latest number is kept: if 3 and then 5 arrive before the UI thread catches up, 3 is
    // never applied.
    case Opcode::SetProgram: pendingProgram_ = static_cast<std::int32_t>(request.value); return 0;
    case Opcode::GetProgram: {
        // Read once into a local, because the UI thread may take the value between the test and
        // the return. A host that has just asked for program 5 reads 5 back, even while program 2
        // is still playing.
        const std::int32_t pending = pendingProgram_;
        return pending != noProgram ? pending : currentProgram_.load();
    }
    case Opcode::GetProgramName:
    case Opcode::GetProgramNameAt: {
        if (!request.data) return 0;
        // The host's buffer has to hold at least `nameBytes` characters.
        const std::span<char> text(static_cast<char*>(request.data), ProgramNames::nameBytes);
        // With no change pending, `noProgram` selects the current name below. Otherwise the name
        // is that of the program about to be set, in keeping with the number that GetProgram
        // answers.
        const std::int32_t program =
            request.opcode == Opcode::GetProgramNameAt ? request.index : pendingProgram_.load();
        const bool known = program == noProgram ? programNames_.copyCurrent(text) : programNames_.copy(program, text);
        if (!known) text[0] = '\0';
        return known;
    }
    case Opcode::IdleEditor: return 1; // with no editor open, the idle is done
    default: return 0;
    }
}

std::intptr_t InterfaceVSTHeadless::handleOnUiThread(const Request& request) {
    // A mere query also takes the long way while a program change is pending, or it would be
    // answered from the old program.
    if (RequestRouter::changesState(request) || pendingProgram_ != noProgram) return changeState(request);
    return handleRequest(request);
}

std::intptr_t InterfaceVSTHeadless::changeState(const std::optional<Request>& request) {
    // Hosts answer a display update by asking for names or the state, so it waits until that is whole again.
    const DisplayUpdateHold hold(*this);
    // Before the request, to keep the order in which the host asked. If program 3 is pending and
    // the request sets 7, then 3 is applied first and 7 remains.
    applyPendingProgram();
    const std::intptr_t answer = request ? handleRequest(*request) : 0;
    rememberProgramNames();
    return answer;
}

// After every change of state, which may rename any program: the instrument answers from a list in memory.
void InterfaceVSTHeadless::rememberProgramNames() {
    // A program without a name is stored as an empty one, so that no stale name survives in its
    // place.
    for (std::int32_t program = 0; program < record().programCount; ++program)
        programNames_.set(program, getProgramNameIndexed(program).value_or(""));
    rememberCurrentProgram();
}

// The editor changes programs too.
void InterfaceVSTHeadless::rememberCurrentProgram() {
    if (!instrument()) return;
    getProgram();
    programNames_.setCurrent(getProgramName());
}

void InterfaceVSTHeadless::applyPendingProgram() {
    // Taking and clearing are one step, so a number stored by the audio thread at this moment is
    // either taken now or left for the next round, but not lost.
    const std::int32_t program = pendingProgram_.exchange(noProgram);
    if (program == noProgram) return;
    // Set before the change itself, so that a query answered without waits gives the new number
    // while `setProgram` is still at work.
    currentProgram_ = program;
    setProgram(program);
}

bool InterfaceVSTHeadless::onEvent(UIA::EventId id, void*, UIA::EventExtra) {
    if (id != UIA::EventTimer) return false;
    // A tick has no host request around it that could report a failure, so exceptions are caught
    // and logged here. The next tick then comes as usual.
    try {
        if (pendingProgram_ != noProgram) changeState(std::nullopt);
        rememberCurrentProgram();
    } catch (const std::exception& error) {
        onFailure(Opcode::SetProgram, error.what());
    }
    return true;
}

std::intptr_t InterfaceVSTHeadless::handleRequest(const Request& request) {
    // With no editor of its own, this class uses the host's idle call to keep the application's
    // events moving. The answer is 1 even when there is no application to poll.
    if (request.opcode != Opcode::IdleEditor) return Effect::dispatcher(request);
    const auto* module = UIA::AppModule::instance();
    if (module && module->application()) UIA::pollAsioAndQtEvents(*module->application());
    return 1;
}

void InterfaceVSTHeadless::onFailure(Opcode opcode, const char* what) noexcept {
    GP::Log::print("+AB.InterfaceVST", fmt::format("Request {} failed: {}", static_cast<int>(opcode), what));
}

void InterfaceVSTHeadless::beginEdit(std::int32_t index, ParameterSource source) {
    using enum HostCallbackQueue::About;
    // Edits from any other source are not reported, so a value written by the host does not come
    // back to it as an edit.
    if (source == ParameterSource::Editor) tellHost([this, index] { host().beginEdit(index); }, EditBoundary, index);
}

void InterfaceVSTHeadless::parameterChanged(std::int32_t index, float value, ParameterSource source) {
    using enum HostCallbackQueue::About;
    if (source == ParameterSource::Editor)
        tellHost([this, index, value] { host().automate(index, value); }, Value, index);
}

void InterfaceVSTHeadless::endEdit(std::int32_t index, ParameterSource source) {
    using enum HostCallbackQueue::About;
    if (source == ParameterSource::Editor) tellHost([this, index] { host().endEdit(index); }, EditBoundary, index);
}

void InterfaceVSTHeadless::programChanged() {
    getProgram();
    updateDisplay();
}

void InterfaceVSTHeadless::sendWaitingCallbacks() {
    if (!hostHasRecord_) return;
    // One update answers all that were asked for before it.
    callbacks_.sendWaiting([this] {
        if (takeDisplayUpdate()) host().updateDisplay();
    });
}

void InterfaceVSTHeadless::latencyChanged() {
    // The record is updated first, because the host may read the latency from it as soon as it
    // hears of the change.
    publishLatency();
    tellHost([this] { host().ioChanged(); });
}

bool InterfaceVSTHeadless::sendHostBlob(std::uint64_t first, std::uint64_t second) {
    return tellHost([=, this] {
        // Built when the callback runs, not when it is queued, so the pointer given to the host is
        // valid even if the call had to wait. The second word comes first in the blob.
        std::array blob{second, first};
        return host().vendorSpecific(hostBlobIndex, sizeof blob, blob.data()) == 1;
    });
}

std::int32_t InterfaceVSTHeadless::canHostDo(const char* capability) {
    return PLATFORM::callOnCaller([&] { return host().canDo(capability); });
}

std::string InterfaceVSTHeadless::getEffectName() {
    return GP::applicationName();
}

std::string InterfaceVSTHeadless::getProductString() {
    return getEffectName();
}

std::string InterfaceVSTHeadless::getVendorString() {
    return "Quorvel GmbH";
}

std::int32_t InterfaceVSTHeadless::getVendorVersion() {
    return static_cast<std::int32_t>(UIA::moduleVersionNumber());
}

Category InterfaceVSTHeadless::getPlugCategory() {
    // The order decides: a synth stays one whatever its channels, and an effect with the Six
    // layout in and the Eight layout out counts as surround, not as spatializer.
    if (record().flags & EffectRecord::isSynth) return Category::Synth;
    if (numInputs() == channelCountOf(ChannelLayout::Six)) return Category::SurroundEffect;
    return numOutputs() == channelCountOf(ChannelLayout::Eight) ? Category::Spatializer : Category::Effect;
}

CanDo InterfaceVSTHeadless::canDo(std::string_view capability) {
    for (const auto& [name, answer] : ownCapabilities)
        if (name == capability) return answer;
    return CanDo::Unknown;
}

std::intptr_t InterfaceVSTHeadless::vendorSpecific(std::int32_t index, std::intptr_t value, void* data) {
    const auto id = static_cast<VendorProperty>(index & vendorIdMask);
    switch (index & ~vendorIdMask) {
    case readPropertyTag: return getVendorProperty(id, data);
    // A negative size is refused before the cast, which would turn -1 into the largest 64-bit
    // number.
    case writePropertyTag: return value >= 0 && setVendorProperty(id, data, static_cast<std::uint64_t>(value));
    case propertyInfoTag: {
        const auto info = getVendorPropertyInfo(id);
        // Without a buffer the host still learns from the result whether the property exists.
        if (auto* answer = static_cast<VendorPropertyInfo*>(data); answer && info) {
            // Field by field: the host's record need not have this one's padding.
            answer->size = info->size;
            answer->writable = info->writable;
        }
        return info.has_value();
    }
    default: return 0;
    }
}

} // namespace QV::AB
