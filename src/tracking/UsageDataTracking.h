#pragma once

#include "gp/values/Version.h"

#include <cstdint>
#include <string>

namespace QV::UIA {
class Application;
}

/// How the framework feeds the usage-data reporter. UI thread, unless noted; never the audio thread.
namespace QV::FXF::usage_data_tracking {

enum class TokenMode : std::uint32_t { AsConfigured = 0, Product = 1 };

struct Config {
    std::string productName; ///< Also names the registry key and the local data folder.
    GP::Version productVersion;
    TokenMode tokenMode = TokenMode::AsConfigured;
    bool sendStartAtInit = false;      ///< Else the first plug-in sends "Application start", with its host.
    bool betaBuild = false;            ///< Switches the transfer on at every start.
    std::uint32_t defaultViewSize = 0; ///< In percent.
};

// Neither throws: the effect works without usage data.
void start(const UIA::Application& application, const Config& config);
/// Gives "Application end" less than a second to arrive; after that it waits in the cache for the next session.
void stop();

/// Whether "Application start" has been queued in this session.
bool isStarted();
/// Once in a session.
void sendApplicationStart();

/// Whether the user allows the transfer, which `qv::uret::setTransferAllowed` switches.
bool isReporterActive();

/// Ignores a host without a name, and "Standalone".
void setHostProperties(const std::string& name, const std::string& version);
void setSampleRate(std::uint64_t rateHz);
void setBufferSize(std::uint64_t frames);

/// For the list of the sizes at which editors were left, which lasts as long as the process. Any thread.
void recordEditorViewSize(int percent);

} // namespace QV::FXF::usage_data_tracking
