/*
 * Turns typed questions and notices into calls of the host's one callback. A method picks an
 * opcode, places its arguments in the index, value, data or option slot and goes through `call`,
 * which adds the instance's record and alone decides whether the host can be reached. Answers
 * return as one pointer-sized integer that the method narrows or casts, while names return through
 * a buffer that `text` lends.
 */
#include "platform/vst2/Host.h"

#include "platform/os/Process.h"

namespace QV::PLATFORM::VST2 {

std::int32_t Host::protocolVersion() const {
    return static_cast<std::int32_t>(call(HostOpcode::GetProtocolVersion));
}

std::string Host::vendorName() const {
    return text(HostOpcode::GetVendorName);
}

std::string Host::productName() const {
    return text(HostOpcode::GetProductName);
}

std::int32_t Host::vendorVersion() const {
    return static_cast<std::int32_t>(call(HostOpcode::GetVendorVersion));
}

std::int32_t Host::canDo(const char* capability) const {
    return static_cast<std::int32_t>(call(HostOpcode::CanDo, 0, 0, const_cast<char*>(capability)));
}

ProcessLevel Host::processLevel() const {
    return static_cast<ProcessLevel>(call(HostOpcode::GetProcessLevel));
}

const TimeInfo* Host::time(std::int32_t wanted) const {
    return reinterpret_cast<const TimeInfo*>(call(HostOpcode::GetTime, 0, wanted));
}

void Host::wantMidi() const {
    call(HostOpcode::WantMidi, 0, 1);
}

void Host::sendMidi(const MidiEvent& event) const {
    // Hosts declare the array with two places and may copy it as such.
    EventArrayOf<2> array{.head = {.count = 1}, .events = {&event}};
    // The array ends with this call and holds the address of the caller's event, not a copy.
    call(HostOpcode::ProcessEvents, 0, 0, &array);
}

void Host::beginEdit(std::int32_t index) const {
    call(HostOpcode::BeginEdit, index);
}

void Host::automate(std::int32_t index, float value) const {
    call(HostOpcode::Automate, index, 0, nullptr, value);
}

void Host::endEdit(std::int32_t index) const {
    call(HostOpcode::EndEdit, index);
}

void Host::updateDisplay() const {
    call(HostOpcode::UpdateDisplay);
}

void Host::ioChanged() const {
    call(HostOpcode::IoChanged);
}

bool Host::sizeWindow(std::int32_t width, std::int32_t height) const {
    // The width travels as the index and the height as the value. An unreachable host answers 0,
    // which reads as a refusal.
    return call(HostOpcode::SizeWindow, width, height) != 0;
}

std::intptr_t Host::vendorSpecific(std::int32_t index, std::intptr_t value, void* data) const {
    return call(HostOpcode::VendorSpecific, index, value, data);
}

std::intptr_t Host::call(HostOpcode opcode, std::int32_t index, std::intptr_t value, void* data, float option) const {
    if (!callback_ || processIsExiting()) return 0;
    return callback_(effect_, static_cast<std::int32_t>(opcode), index, value, data, option);
}

std::string Host::text(HostOpcode opcode) const {
    // Four times the agreed 64 bytes, because not every host counts.
    std::array<char, 256> buffer{};
    call(opcode, 0, 0, buffer.data());
    // A host that fills all 256 bytes yields 255 characters; one that writes nothing leaves the
    // zeroed buffer, so an empty string.
    buffer.back() = '\0';
    return buffer.data();
}

} // namespace QV::PLATFORM::VST2
