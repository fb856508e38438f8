#pragma once

#include "platform/vst2/Protocol.h"

namespace QV::AB {

class IInstrument;

/// VST 2 has a pin for each channel, where an instrument has one for each bus. False for a channel that no bus has.
bool describeInputPin(IInstrument& instrument, std::int32_t channel, PLATFORM::VST2::PinProperties& properties);
bool describeOutputPin(IInstrument& instrument, std::int32_t channel, PLATFORM::VST2::PinProperties& properties);

} // namespace QV::AB
