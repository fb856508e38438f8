/*
 * Plays the host's side of the VST2 protocol for one plug-in. Requests go out through dispatch,
 * which calls the function pointer in the plug-in's record; the plug-in's own calls come in at the
 * static receive, which finds the instance and hands them to answer. A plug-in may call back while
 * a request is still running, so the two directions can nest. Callers resume before they process
 * and suspend afterwards; process also advances time_, which the plug-in reads through a pointer.
 */
#include "host/Instance.h"

#include "platform/vst2/Text.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace QV::HOST {

using namespace PLATFORM::VST2;

namespace {

constexpr std::size_t hostNameBytes = 64;
constexpr double secondsPerMinute = 60;

/// Whom the callbacks are for until the entry has returned a record to mark.
thread_local Instance* beingCreated = nullptr;

std::intptr_t answerText(const Callback& callback, std::string_view text) {
    copyText(text, {static_cast<char*>(callback.data), hostNameBytes});
    return 1;
}

} // namespace

Instance::Instance(const Entry& entry, HostSettings settings)
    : settings_(std::move(settings)), time_{.sampleRate = 44100,
                                            .tempo = 120,
                                            .numerator = 4,
                                            .denominator = 4,
                                            .flags = TimeInfo::playing | TimeInfo::positionValid |
                                                     TimeInfo::tempoValid | TimeInfo::signatureValid} {
    // A plug-in may call the host from inside the entry, before there is a record to carry
    // hostObject; receive then falls back on this pointer. Putting the former value back lets one
    // instance be created during the creation of another.
    Instance* const outer = std::exchange(beingCreated, this);
    record_ = entry(receive);
    beingCreated = outer;

    // A throw here keeps the destructor from running, so Close never goes to a record that failed
    // the check.
    if (!record_ || record_->magic != recordMagic) throw std::runtime_error("The plug-in made no instance");
    // Set before Open, whose callbacks could not find this instance otherwise, as beingCreated has
    // already been put back.
    record_->hostObject = this;
    dispatch(Opcode::Open);
}

Instance::~Instance() {
    dispatch(Opcode::Close);
}

std::intptr_t Instance::dispatch(Opcode opcode, std::int32_t index, std::intptr_t value, void* data,
                                 float option) const {
    return record_->dispatcher(record_, static_cast<std::int32_t>(opcode), index, value, data, option);
}

std::string Instance::text(Opcode opcode, std::int32_t index) const {
    // Zero-filled, so a plug-in that writes nothing yields an empty text.
    std::array<char, 256> buffer{};
    dispatch(opcode, index, 0, buffer.data());
    return buffer.data();
}

std::intptr_t Instance::canDo(std::string capability) const {
    return dispatch(Opcode::CanDo, 0, 0, capability.data());
}

std::int32_t Instance::parameterIndex(std::string_view name) const {
    for (std::int32_t index = 0; index < record_->parameterCount; ++index)
        if (text(Opcode::GetParameterName, index) == name) return index;
    throw std::out_of_range("The plug-in has no parameter " + std::string(name));
}

std::vector<std::string> Instance::programNames() const {
    std::vector<std::string> names;
    for (std::int32_t index = 0; index < record_->programCount; ++index)
        names.push_back(text(Opcode::GetProgramNameAt, index));
    // Only the tail is cut. Unnamed programs in between stay, so a position in the list is still
    // the program's index: "A", "", "B", "" becomes three entries with B at 2.
    while (!names.empty() && names.back().empty())
        names.pop_back();
    return names;
}

void Instance::selectProgram(std::string_view name) const {
    const std::vector<std::string> names = programNames();
    if (const auto found = std::ranges::find(names, name); found != names.end()) {
        dispatch(Opcode::SetProgram, 0, found - names.begin());
        return;
    }
    std::string message = "There is no preset \"" + std::string(name) + "\". Choose one of:";
    for (const std::string& known : names)
        message += "\n  " + known;
    throw std::out_of_range(message);
}

Chunk Instance::chunk() const {
    const std::uint8_t* bytes = nullptr;
    // The plug-in points bytes at memory of its own, so the data is copied out at once. With a
    // size of zero or less the pointer is not read.
    const std::intptr_t size = dispatch(Opcode::GetChunk, 0, 0, &bytes);
    return size > 0 ? Chunk(bytes, bytes + size) : Chunk();
}

std::intptr_t Instance::setChunk(std::span<const std::uint8_t> chunk) const {
    return dispatch(Opcode::SetChunk, 0, std::ssize(chunk), const_cast<std::uint8_t*>(chunk.data()));
}

void Instance::resume(float sampleRate, std::int32_t maxBlockSize) {
    time_.sampleRate = sampleRate;
    dispatch(Opcode::SetSampleRate, 0, 0, nullptr, sampleRate);
    dispatch(Opcode::SetBlockSize, 0, maxBlockSize);
    dispatch(Opcode::SetResumed, 0, 1);
    dispatch(Opcode::StartProcess);
}

void Instance::suspend() const {
    dispatch(Opcode::StopProcess);
    dispatch(Opcode::SetResumed, 0, 0);
}

void Instance::process(std::span<float* const> inputs, std::span<float* const> outputs, std::size_t frames) {
    record_->processReplacing(record_, const_cast<float**>(inputs.data()), const_cast<float**>(outputs.data()),
                              static_cast<std::int32_t>(frames));
    if (!(time_.flags & TimeInfo::playing)) return;
    // The clock moves after the call, so that during it the plug-in sees the time of the block's
    // first frame. At 48000 Hz and 120 beats per minute, 24000 frames add 24000 / 48000 * 120 / 60
    // = 1 beat.
    time_.frame += static_cast<double>(frames);
    time_.position += static_cast<double>(frames) / time_.sampleRate * time_.tempo / secondsPerMinute;
}

void Instance::processStereo(std::span<float> left, std::span<float> right, std::size_t blockSize) {
    const std::size_t frames = std::min(left.size(), right.size());
    // The last block may be shorter: 1200 frames in blocks of 512 run as 512, 512 and 176.
    // blockSize must be above zero and no larger than the size given to resume.
    for (std::size_t start = 0; start < frames; start += blockSize) {
        const std::array channels{&left[start], &right[start]};
        process(channels, channels, std::min(blockSize, frames - start));
    }
}

std::intptr_t Instance::receive(EffectRecord* record, std::int32_t opcode, std::int32_t index, std::intptr_t value,
                                void* data, float option) {
    Instance* instance = record && record->hostObject ? static_cast<Instance*>(record->hostObject) : beingCreated;
    return instance ? instance->answer({static_cast<HostOpcode>(opcode), index, value, data, option}) : 0;
}

std::intptr_t Instance::answer(const Callback& callback) {
    // An answer of zero counts as an answer too; only nullopt lets the switch decide.
    if (const auto replaced = settings_.onCallback ? settings_.onCallback(callback) : std::nullopt) return *replaced;

    switch (callback.opcode) {
    case HostOpcode::GetProtocolVersion: return protocolVersion;
    // The plug-in gets the address of the member itself, so later changes show through the
    // pointer, which is valid while this instance lives.
    case HostOpcode::GetTime: return reinterpret_cast<std::intptr_t>(&time_);
    case HostOpcode::GetVendorName: return answerText(callback, settings_.vendor);
    case HostOpcode::GetProductName: return answerText(callback, settings_.product);
    case HostOpcode::GetVendorVersion: return settings_.version;
    case HostOpcode::CanDo: return std::ranges::count(settings_.capabilities, static_cast<const char*>(callback.data));
    case HostOpcode::SizeWindow:
        if (windowSizer_) windowSizer_(callback.index, static_cast<std::int32_t>(callback.value));
        return 1;
    case HostOpcode::WantMidi:
    case HostOpcode::IoChanged:
    case HostOpcode::UpdateDisplay: return 1;
    default: return 0;
    }
}

} // namespace QV::HOST
