/*
 * Turns preset names into file paths and back, and finds the preset files below a folder. The same
 * name check guards names that are joined to a folder and entries met while walking one. A single
 * recursive walk serves both the removal of leftovers and the search, which differ in the visitor
 * they pass and in whether they use the collected files. What counts as a preset's extension comes
 * from the database's configured file type, so results change with the configuration.
 */
#include "fxf/db/PresetFiles.h"

#include "fxf/db/PresetDatabase.h"
#include "gp/storage/WholeFile.h"
#include "gp/system/FileTypes.h"
#include "gp/text/Utf.h"

#include <algorithm>
#include <stdexcept>

bool QV::FXF::hasTypeExtension(const GP::FileType& type, const std::filesystem::path& file) {
    const std::string name = GP::pathToUtf8(file.filename());
    // Only the text after the last dot counts: "a.b.qvfx" gives "qvfx". A bare ".qvfx" passes here
    // too.
    const std::size_t dot = name.rfind('.');
    return dot != std::string::npos && std::ranges::count(type.extensions, name.substr(dot + 1)) > 0;
}

namespace QV::FXF::DB {
namespace {

namespace fs = std::filesystem;

/// Far more than one save takes, and short enough for the user to wait.
constexpr std::chrono::seconds lockPatience{5};

/// Visits the folder and those below it that a scan reads, before their files.
template <typename Visit>
void walkPresetFolders(const fs::path& folder, std::vector<fs::path>& files, const Visit& visit) {
    // Comes before the folder is opened for listing, so that files the visitor removes do not turn
    // up in it.
    visit(folder);
    std::error_code listError;
    // The error code form does not throw on a listing error: this folder ends early, and the files
    // found so far are kept.
    for (fs::directory_iterator entry(folder, listError), end; !listError && entry != end; entry.increment(listError)) {
        if (!isUsablePresetName(GP::pathToUtf8(entry->path().filename()))) continue;
        std::error_code ignored;
        // `is_directory` follows links, so the second test is what keeps linked folders out, and
        // with them walks that go round in circles. A link to a regular file is still listed.
        if (entry->is_directory(ignored) && !entry->is_symlink(ignored)) {
            walkPresetFolders(entry->path(), files, visit);
        } else if (hasPresetExtension(entry->path()) && entry->is_regular_file(ignored)) {
            files.push_back(entry->path());
        }
    }
}

} // namespace

bool isUsablePresetName(std::string_view name) {
    // A null character would end the name early in system calls. Text that sanitising would alter
    // is not valid UTF-8.
    if (name.find('\0') != std::string_view::npos || GP::utf8Sanitize(name) != name) return false;
    const fs::path path = GP::utf8ToPath(name);
    // Compares whole path components, so "a..b" passes, while "x/../y" is refused even though it
    // would stay inside the folder.
    const bool climbs = std::find(path.begin(), path.end(), "..") != path.end();
    // Refuses absolute paths, and names such as "" or "Bass/" that end without a file name.
    return !climbs && !path.has_root_path() && path.has_filename() && path.filename() != ".";
}

std::optional<fs::path> presetFileIn(const fs::path& folder, std::string_view name) {
    if (!isUsablePresetName(name)) return std::nullopt;
    // Normalising makes "Bass/./Clean" the same path as "Bass/Clean", which matters because rows
    // are looked up by comparing paths. "Clean 1.5" becomes "Clean 1" with the preset extension.
    return folder / GP::utf8ToPath(name).lexically_normal().replace_extension(presetExtension());
}

std::string presetExtension() {
    return GP::FileTypes::getPrimaryExtension(PresetDatabase::presetFileType());
}

bool hasPresetExtension(const fs::path& file) {
    const GP::FileType* type = PresetDatabase::presetFileType();
    // There is no type until the database is configured. `has_extension` turns down a bare
    // ".qvfx", which the last test alone would accept.
    return type && file.has_extension() && hasTypeExtension(*type, file);
}

std::string presetNameOf(const fs::path& file) {
    return GP::utf8Sanitize(GP::pathToUtf8(file.stem()));
}

std::optional<GP::ReplacementLock> lockPresetFile(const fs::path& file) {
    auto attempt = GP::ReplacementLock::acquire(file, lockPatience);
    std::error_code ignored;
    // A file that is not there yet is being made by the other program.
    if (attempt.busy && !fs::exists(fs::symlink_status(file, ignored)))
        throw std::runtime_error("Another program is saving a preset of this name. Please try again later.");
    if (attempt.busy) throw std::runtime_error("Another program is using the preset file. Please try again later.");
    // Empty if the file could not be opened, so the caller has to check before it relies on the
    // lock.
    return std::move(attempt.lock);
}

void removeSaveLeftovers(const fs::path& folder) {
    std::vector<fs::path> ignored;
    walkPresetFolders(folder, ignored, GP::removeAbandonedSiblings);
}

std::vector<fs::path> findPresetFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    walkPresetFolders(folder, files, [](const fs::path&) {});
    return files;
}

} // namespace QV::FXF::DB
