#pragma once

#include "gp/storage/ReplacementLock.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QV::GP {
struct FileType;
}

namespace QV::FXF {

/// Letter case counts.
bool hasTypeExtension(const GP::FileType& type, const std::filesystem::path& file);

} // namespace QV::FXF

/// From preset names to files and back, for the file type that the database is configured with.
namespace QV::FXF::DB {

/// Whether a name that comes from outside is sound text and names a file inside the folder that it is appended to.
/// It may lead through sub-folders.
bool isUsablePresetName(std::string_view name);

/// The file of that name in a folder; text after the name's last dot counts as an extension and is replaced.
/// Nothing for an unusable name.
std::optional<std::filesystem::path> presetFileIn(const std::filesystem::path& folder, std::string_view name);

/// Without the dot.
std::string presetExtension();
/// False too when no name stands before the extension.
bool hasPresetExtension(const std::filesystem::path& file);

/// A preset is called what its file is called.
std::string presetNameOf(const std::filesystem::path& file);

/// Waits a while for another process's change of the file to end, and keeps the next one out until the lock is gone.
/// Nothing when the file cannot be opened; throws `std::runtime_error` with a text for the user when the wait is in
/// vain.
std::optional<GP::ReplacementLock> lockPresetFile(const std::filesystem::path& file);

/// Removes what saves that were killed left in the folder and its sub-folders, as far as no save still holds it.
void removeSaveLeftovers(const std::filesystem::path& folder);

/// Every regular file with a preset's extension, at any depth and in no order. Links to folders are not followed;
/// what cannot be listed, or has an unusable name, is left out.
std::vector<std::filesystem::path> findPresetFiles(const std::filesystem::path& folder);

} // namespace QV::FXF::DB
