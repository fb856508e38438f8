#pragma once

#include "platform/vst2/Protocol.h"

namespace QV::FXF::APP {

class PlugIn;

/// The payload of `EventCreatePlugInInstance`.
struct CreateInstanceRequest {
    PLATFORM::VST2::HostCallback audioMaster = nullptr;
    std::int32_t uniqueId = 0;
    std::int32_t numInputs = 0;
    std::int32_t numOutputs = 0;
    PlugIn* plugIn = nullptr; ///< the answer; it is deleted by being closed through its record
};

} // namespace QV::FXF::APP
