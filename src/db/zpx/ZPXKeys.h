#pragma once

#include <string_view>

// The texts of a "zpxfx" file's msgpack maps. Other programs read and write them, so they never change, and they
// are written exactly as they stand, underscores and dots included.

/// The keys of the metadata map.
namespace QV::FXF::DB::MetadataKey {

inline constexpr std::string_view author = "author";
inline constexpr std::string_view bankChain = "bankchain";
inline constexpr std::string_view characters = "characters";
inline constexpr std::string_view comment = "comment";
inline constexpr std::string_view deviceType = "deviceType";
inline constexpr std::string_view modes = "modes";
inline constexpr std::string_view name = "name";
inline constexpr std::string_view internal = "__qv_internal";
inline constexpr std::string_view tempo = "tempo";
inline constexpr std::string_view types = "types";
inline constexpr std::string_view uuid = "uuid";
inline constexpr std::string_view vendor = "vendor";

} // namespace QV::FXF::DB::MetadataKey

/// The values of `MetadataKey::deviceType`.
namespace QV::FXF::DB::DeviceType {

inline constexpr std::string_view effect = "FX";
inline constexpr std::string_view instrument = "INST";
inline constexpr std::string_view loop = "LOOP";
inline constexpr std::string_view oneShot = "ONESHOT";

} // namespace QV::FXF::DB::DeviceType

/// The keys of the map that names the plug-in a file belongs to.
namespace QV::FXF::DB::PluginIdKey {

inline constexpr std::string_view pluginName = "pluginName";
inline constexpr std::string_view pluginVendor = "pluginVendor";
inline constexpr std::string_view vst3Uid = "VST3.uid";
inline constexpr std::string_view vstMagic = "VST.magic";

} // namespace QV::FXF::DB::PluginIdKey
