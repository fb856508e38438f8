#pragma once

#include "uret/settings/BuildSettings.h"

#include <cstdint>
#include <functional>
#include <string>

// All of this may be called from any thread.
namespace qv::uret {

/// Where events go, and under which token.
struct Configuration {
    std::string serviceUrl = "nothing"; ///< No URL, so uploads fail until the maker's server has named one.
    std::string token{build::defaultToken};
    std::uint32_t version = 0;
};

/// Replaces the default token for the rest of the process.
void setToken(std::string token);

/// What is stored, over the defaults.
Configuration currentConfiguration();

/// False, with the record unchanged, when none is stored. Fields that the stored text lacks stay as they are.
bool readConfiguration(Configuration& configuration);

/// The stored form, which has no token.
std::string formatConfiguration(const Configuration& configuration);

/// Does nothing when the stored one has a higher version.
void storeConfiguration(const Configuration& configuration);

/// Reads the text of the server's configuration file. Any error in it leaves the whole record unchanged.
void parseTrackingConfig(const std::string& text, Configuration& configuration);

/// Stores what a successful request brought, then calls `done` with `ok`.
void applyRemoteConfiguration(bool ok, const std::string& text, const std::function<void(bool)>& done);

} // namespace qv::uret
