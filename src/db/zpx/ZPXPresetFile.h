#pragma once

#include "fxf/db/Preset.h"
#include "fxf/db/value/PresetValueMap.h"
#include "fxf/db/zpx/PluginId.h"
#include "fxf/db/zpx/Riff.h"

namespace QV::FXF::DB {

/// The contents of a preset-standard file.
struct ZPXPresetFile {
    PresetValueMap metadata{};
    PresetValueMap controllerAssignments{};
    PluginId pluginId{};
    std::vector<std::uint8_t> componentState{}; ///< msgpack

    bool hasNoPluginId() const { return pluginId.isEmpty(); }

    bool operator==(const ZPXPresetFile&) const = default;
};

/// Sets the members whose chunks are there and sound. Never throws.
RiffResult readZPXPresetFile(std::istream& in, ZPXPresetFile& file);

/// False when the stream fails, and, with nothing written, for a file without a plug-in id.
bool writeZPXPresetFile(const ZPXPresetFile& file, std::ostream& out);

/// Nothing unless the file is whole and names a plug-in.
std::optional<ZPXPresetFile> loadZPXPresetFile(const std::filesystem::path& path);

/// An existing file is replaced only by a complete new one.
bool saveZPXPresetFile(const ZPXPresetFile& file, const std::filesystem::path& path);

/// Appends the row of a preset-standard file. False when it cannot be loaded or has no name.
bool readZPXPresetEntry(const std::filesystem::path& path, std::vector<Preset>& rows, bool isFactory);

} // namespace QV::FXF::DB
