#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

/// What the user's registry says about the framework and the product. UI thread.
namespace QV::FXF::APP {

/// Below the company's key, beside the product's: the settings that all of the maker's effects share.
inline constexpr std::string_view frameworkKey = "EffectFramework";

/// Aids for developers, each switched on by a registry value under the product's key.
enum class FeatureSwitch : std::int32_t { QmlFromSource = 0, TestServer = 1 };

void registerFeatureSwitches();
bool isSet(FeatureSwitch feature);

/// The editor's size, in percent, for an instance that has none of its own.
std::int32_t readDefaultViewSize();
void writeDefaultViewSize(std::int32_t percent);
inline constexpr std::int32_t fallbackViewSizePercent = 125;

/// Whether the pointer stays in sight, and in place, while a control is dragged. Nothing when the user never chose.
std::optional<bool> readTouchScreenMode();
void writeTouchScreenMode(bool on);

/// The source tree that `FeatureSwitch::QmlFromSource` loads from; empty when none is named.
std::filesystem::path readQmlSourceRoot();

} // namespace QV::FXF::APP
