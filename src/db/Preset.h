#pragma once

#include "sound/Uuid.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace QV::GP {
class Stream;
}

namespace QV::FXF::DB {

/// A row of the preset lists, and a manager's record of its current preset. The default one names no preset.
struct Preset {
    bool isFactory = true;
    bool isEmpty = true;
    std::uint32_t index = 0; ///< The position in its list, and the host's program number.
    std::string name{};
    std::filesystem::path path{};
    SOUND::Uuid uuid = SOUND::Uuid::generate(); ///< Tells the presets of one file apart.

    bool isSamePreset(const Preset& other) const { return uuid == other.uuid && path == other.path; }

    /// Whether the file's folder bears the product's name, unlike the sub-folders that people make.
    bool isInProductFolder() const;

    /// The entry record of projects and compare slots. Its path is whatever the data says: never act on it unchecked.
    /// Damaged data shows in the stream's state.
    static Preset read(GP::Stream& stream);
    void write(GP::Stream& stream) const;
};

/// The first row that denotes the same preset, or the end.
std::span<const Preset>::iterator findSamePreset(std::span<const Preset> rows, const Preset& preset);

/// Letter case counts.
bool isPresetNameFree(std::span<const Preset> rows, std::string_view name);

/// The order of the user list: presets in sub-folders first, then by the UTF-16 units of the path.
bool presetEntryLess(const Preset& a, const Preset& b);
void sortPresets(std::vector<Preset>& rows);

} // namespace QV::FXF::DB
