#pragma once

#include "platform/vst2/Protocol.h"

namespace QV::FXF::APP {

/// The work behind the library's entry points: a new instance of the installed product, or null. Any host thread.
/// No exception leaves it; only the unwinding of a thread that the host ends passes through.
PLATFORM::VST2::EffectRecord* createPlugInInstance(PLATFORM::VST2::HostCallback audioMaster, std::int32_t uniqueId,
                                                   std::int32_t numInputs, std::int32_t numOutputs);

} // namespace QV::FXF::APP
