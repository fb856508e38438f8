#pragma once

#include "gp/registry/RegistryKey.h"

#include <mutex>
#include <optional>
#include <string>

namespace qv::uret {

/// Below the company's key in the user's registry: what all of the maker's products have in common.
inline constexpr auto sharedKey = "Shared";

/// Where the reporter's values lie in the registry, and the user's consent. One for the process; any thread.
class ReporterSettings {
public:
    enum class Consent { NotChosen, Refused, Given };

    static ReporterSettings& instance();

    /// The product's key during a session, else the shared one. Setting it has the consent read again.
    std::string configurationKey() const;
    void setConfigurationKey(std::string key);

    /// The product's own value, or else the shared one.
    Consent readConsent();
    void writeConsent(bool allowed);

private:
    mutable std::mutex mutex_;
    std::string configurationKey_ = sharedKey;
    std::optional<Consent> consent_;
};

// A key of the user's below the company's. One that does not open fails every read and write.
QV::GP::RegistryKey openForReading(std::string_view key);
QV::GP::RegistryKey openForWriting(std::string_view key);

/// Empty when there is no such value.
std::string readStoredText(std::string_view key, std::string_view name);

} // namespace qv::uret
