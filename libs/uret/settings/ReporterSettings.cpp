#include "uret/settings/ReporterSettings.h"

namespace qv::uret {

using QV::GP::RegistryKey;

namespace {

constexpr std::string_view consentValue = "uret-allow-transfer";

ReporterSettings::Consent consentFor(bool allowed) {
    return allowed ? ReporterSettings::Consent::Given : ReporterSettings::Consent::Refused;
}

RegistryKey openKey(std::string_view name, RegistryKey::Flag flags) {
    RegistryKey key;
    key.openCompanyKey(name, flags);
    return key;
}

} // namespace

ReporterSettings& ReporterSettings::instance() {
    // Never destroyed: a host may exit while the reporter is running.
    static auto* const settings = new ReporterSettings;
    return *settings;
}

std::string ReporterSettings::configurationKey() const {
    const std::scoped_lock lock(mutex_);
    return configurationKey_;
}

void ReporterSettings::setConfigurationKey(std::string key) {
    const std::scoped_lock lock(mutex_);
    configurationKey_ = std::move(key);
    consent_.reset();
}

ReporterSettings::Consent ReporterSettings::readConsent() {
    const std::scoped_lock lock(mutex_);
    if (!consent_) {
        std::uint32_t allowed = 0;
        const bool chosen = openForReading(configurationKey_).readDWORD(consentValue, allowed) ||
                            openForReading(sharedKey).readDWORD(consentValue, allowed);
        consent_ = chosen ? consentFor(allowed != 0) : Consent::NotChosen;
    }
    return *consent_;
}

void ReporterSettings::writeConsent(bool allowed) {
    const std::scoped_lock lock(mutex_);
    if (consent_ == consentFor(allowed)) return;
    consent_ = consentFor(allowed);
    openForWriting(configurationKey_).writeDWORD(consentValue, allowed);
}

RegistryKey openForReading(std::string_view key) {
    return openKey(key, RegistryKey::userRead);
}

RegistryKey openForWriting(std::string_view key) {
    return openKey(key, RegistryKey::userWrite);
}

std::string readStoredText(std::string_view key, std::string_view name) {
    std::string text;
    openForReading(key).readString(name, text);
    return text;
}

} // namespace qv::uret
