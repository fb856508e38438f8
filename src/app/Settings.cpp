/*
 * Reads and writes user settings through registry keys that are opened anew for each call. View
 * size and feature switches go by the installed product's name, so they need a product to be
 * installed; touch-screen mode and the source root lie under the shared framework key. A key that
 * can't be opened yields a fallback when reading, and a write is then dropped silently.
 */
#include "fxf/app/Settings.h"

#include "fxf/app/Product.h"
#include "gp/registry/RegistryKey.h"
#include "gp/registry/RegistrySwitches.h"
#include "gp/text/Utf.h"

namespace QV::FXF::APP {
namespace {

constexpr std::string_view defaultViewSizeValue = "DefaultViewSize";
constexpr std::string_view touchScreenModeValue = "TouchScreenMode";

// Loading and asking must use the same number for a switch: 0 for QmlFromSource, 1 for TestServer.
constexpr std::int32_t numberOf(FeatureSwitch feature) {
    return static_cast<std::int32_t>(feature);
}

} // namespace

void registerFeatureSwitches() {
    GP::RegistrySwitches::load(product().name,
                               {{numberOf(FeatureSwitch::QmlFromSource), "e4f71c9a2d6b08e3f5a1c7d94b2e60a8f3c91d57"},
                                {numberOf(FeatureSwitch::TestServer), "7a3e9f1c5b08d2e6a4f7c1e93d5b08f2c6a4e917"}});
}

bool isSet(FeatureSwitch feature) {
    return GP::RegistrySwitches::isSet(numberOf(feature));
}

std::int32_t readDefaultViewSize() {
    // Set before the key is tried, so a product without a readable key gets 125.
    std::int32_t percent = fallbackViewSizePercent;
    if (GP::RegistryKey key; key.openCompanyKey(product().name, GP::RegistryKey::userRead))
        key.readDWORD(defaultViewSizeValue, percent);
    return percent;
}

void writeDefaultViewSize(std::int32_t percent) {
    if (GP::RegistryKey key; key.openCompanyKey(product().name, GP::RegistryKey::userWrite))
        key.writeDWORDValue(defaultViewSizeValue, static_cast<std::uint32_t>(percent));
}

std::optional<bool> readTouchScreenMode() {
    GP::RegistryKey key;
    bool on = false;
    if (key.openCompanyKey(frameworkKey, GP::RegistryKey::userRead) && key.readBool(touchScreenModeValue, on))
        return on;
    // Kept apart from a stored false, so that the caller picks the default for a user who never
    // chose.
    return std::nullopt;
}

void writeTouchScreenMode(bool on) {
    if (GP::RegistryKey key; key.openCompanyKey(frameworkKey, GP::RegistryKey::userWrite))
        key.writeDWORD(touchScreenModeValue, on);
}

std::filesystem::path readQmlSourceRoot() {
    std::string root;
    if (GP::RegistryKey key; key.openCompanyKey(frameworkKey, GP::RegistryKey::userRead))
        key.readString("FXFSourceRootPath", root);
    // With no key to open, the root stays empty, and so does the path.
    return GP::utf8ToPath(root);
}

} // namespace QV::FXF::APP
