#pragma once

#include "fxf/db/Preset.h"
#include "sound/Handles.h"

#include <memory>
#include <optional>

namespace QV::SOUND {
class Repository;
}

namespace QV::FXF::DB {

/// An empty tree that can hold presets.
std::unique_ptr<SOUND::Repository> createRepository();

/// The tree's first preset, which is added if there is none. Not valid when it cannot be.
SOUND::HPreset findOrCreatePreset(SOUND::Repository& repository);

/// This application's preset with that id, or without an id its first one. Not valid when there is none: the other
/// presets of a file belong to other applications, or are other rows of the list.
SOUND::HPreset findOwnPreset(const SOUND::Repository& repository, const std::optional<SOUND::Uuid>& id = {});

/// The preset of a row: the application's preset with the row's id, or its first one when the preset has left its file
/// (the row still names the file, and all its rows bear the file's name). Not valid when the file has none.
SOUND::HPreset presetOfRow(const SOUND::Repository& repository, const std::optional<SOUND::Uuid>& id);

/// Drops all of this application's presets but the first, which it answers. Not valid when there is none.
SOUND::HPreset keepFirstOwnPreset(SOUND::Repository& repository);

/// Appends a row for each of the application's presets in a sound-container file. A preset takes its file's name, and
/// a user's file that was renamed is rewritten to say so, unless it is a link. False when it cannot be read.
bool readQVSPresetEntry(const std::filesystem::path& file, std::vector<Preset>& rows, bool isFactory,
                        std::uint32_t applicationId);

} // namespace QV::FXF::DB
