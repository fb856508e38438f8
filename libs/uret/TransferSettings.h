#pragma once

#include "uret/settings/BuildSettings.h"

#include <chrono>
#include <string>

namespace qv::uret {

/// Whom the reporter asks for its configuration, and how patient it is.
struct TransferSettings {
    /// While this is empty nothing connects, no thread starts and nobody waits.
    std::string configurationUrl{build::configurationUrl};

    // How long an exchange may last; the worker waits for its outcome as long.
    std::chrono::milliseconds configurationTimeout = std::chrono::seconds(30);
    std::chrono::milliseconds uploadTimeout = std::chrono::seconds(30);
    /// The pause after a failure, unless a new event ends it.
    std::chrono::milliseconds retryDelay = std::chrono::seconds(300);
    /// How long a worker that is told to stop may go on making requests.
    std::chrono::milliseconds stopGrace{50};
    /// How much longer opting out waits for a request that is still under way then, so that "Opt out" can arrive.
    std::chrono::milliseconds optOutPatience{700};
};

} // namespace qv::uret
