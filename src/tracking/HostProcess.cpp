/*
 * Searches the path of the host's executable, folders included, at the first call and keeps the
 * answer for later ones.
 */
#include "fxf/tracking/HostProcess.h"

#include "platform/os/Process.h"

namespace QV::FXF::usage_data_tracking {

bool isVst3Validator() {
    static const bool answer =
        PLATFORM::processImagePath(PLATFORM::currentProcessId()).string().find("vst3validator") != std::string::npos;
    return answer;
}

} // namespace QV::FXF::usage_data_tracking
