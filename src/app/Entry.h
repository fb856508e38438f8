#pragma once

#include "platform/vst2/Protocol.h"

namespace QV::FXF::APP {

/// The work behind the library's entry points: a new instance of the installed product, or null. Any host thread.
PLATFORM::VST2::EffectRecord* createPlugInInstance(PLATFORM::VST2::HostCallback audioMaster, std::int32_t uniqueId,
                                                   std::int32_t numInputs, std::int32_t numOutputs) noexcept;

} // namespace QV::FXF::APP
