#pragma once

#include <string_view>

/// The keys of the state trees. Projects and preset files hold them, so they never change.
namespace QV::FXF::DB::StateKey {

inline constexpr std::string_view parameters = "parameters";
inline constexpr std::string_view value = "value";
inline constexpr std::string_view viewSize = "view_size";

inline constexpr std::string_view presetState = "preset_state";
inline constexpr std::string_view cachedPresetState = "cached_preset_state";
inline constexpr std::string_view selectedPresetCache = "selected_preset_cache";
inline constexpr std::string_view controllerMaps = "controller_maps";
inline constexpr std::string_view component = "component";
inline constexpr std::string_view presetInfo = "preset_info";
inline constexpr std::string_view isChanged = "is_changed";
inline constexpr std::string_view isFactory = "is_factory";
inline constexpr std::string_view name = "name";
inline constexpr std::string_view filename = "filename";

} // namespace QV::FXF::DB::StateKey
