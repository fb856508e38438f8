#pragma once

#include "platform/vst2/Protocol.h"

namespace QV::AB {

class InterfaceBase;

/// VST 2 has a pin for each channel, where an instrument has one for each bus. False for a channel that no bus has.
/// `owner` must have an instrument.
bool describeInputPin(const InterfaceBase& owner, std::int32_t channel, PLATFORM::VST2::PinProperties& properties);
bool describeOutputPin(const InterfaceBase& owner, std::int32_t channel, PLATFORM::VST2::PinProperties& properties);

} // namespace QV::AB
