#pragma once

#include "platform/vst2/Protocol.h"

#include <string>

namespace QV::PLATFORM::VST2 {

/// Typed calls to the host on behalf of one instance. Each is made at once, on the calling thread.
class Host {
public:
    /// `effect` is null for the questions asked before an instance exists. Without a callback, and once the process
    /// is exiting, every answer is 0.
    Host(HostCallback callback, EffectRecord* effect) : callback_(callback), effect_(effect) {}

    std::int32_t protocolVersion() const;
    std::string vendorName() const;
    std::string productName() const;
    std::int32_t vendorVersion() const;

    /// Positive for yes, negative for no and 0 when the host does not know.
    std::int32_t canDo(const char* capability) const;

    ProcessLevel processLevel() const;

    /// The host's own record, or null. `wanted` holds the validity flags of `TimeInfo` that the caller cares about.
    const TimeInfo* time(std::int32_t wanted) const;

    void wantMidi() const;
    void sendMidi(const MidiEvent& event) const;

    void beginEdit(std::int32_t index) const;
    void automate(std::int32_t index, float value) const;
    void endEdit(std::int32_t index) const;

    void updateDisplay() const;
    void ioChanged() const;
    bool sizeWindow(std::int32_t width, std::int32_t height) const;
    std::intptr_t vendorSpecific(std::int32_t index, std::intptr_t value, void* data) const;

private:
    std::intptr_t call(HostOpcode opcode, std::int32_t index = 0, std::intptr_t value = 0, void* data = nullptr,
                       float option = 0) const;
    std::string text(HostOpcode opcode) const;

    HostCallback callback_;
    EffectRecord* effect_;
};

} // namespace QV::PLATFORM::VST2
