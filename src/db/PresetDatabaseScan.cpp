// How rows get into the database's lists, and out again.

#include "fxf/db/PresetDatabase.h"

#include "fxf/db/PresetFiles.h"
#include "fxf/tracking/HostProcess.h"
#include "gp/text/Utf.h"

#include <algorithm>

namespace QV::FXF::DB {

namespace fs = std::filesystem;

bool PresetDatabase::rescan() {
    // Held for the whole scan, so that other threads see the lists as they were or complete, but
    // not half filled.
    const std::scoped_lock lock(mutex_);
    if (!entryReader_) return false;
    factoryList_.clear();
    userList_.clear();
    scanFactoryFolders();
    if (const auto folder = userFolder()) scanUserFolder(*folder);
    // Sorts the user list alone; the factory rows keep the order of the catalogue's names.
    sortLists();
    return true;
}

bool PresetDatabase::readEntries(const fs::path& file, std::vector<Preset>& rows, bool isFactory) const try {
    return entryReader_ && entryReader_(file, rows, isFactory);
} catch (const std::exception&) {
    // One bad file must not cost the user all the others.
    return false;
}

void PresetDatabase::scanFactoryFolders() {
    const auto folder = factoryLocation_();
    if (!folder) return;
    for (const std::string& name : catalog_.factoryPresetNames) {
        // The name alone decides, before the file is looked for: "Clean" sets the flag,
        // "Bass/Clean" does not.
        if (!GP::utf8ToPath(name).has_parent_path()) hasTopLevelFactoryPresets_ = true;
        if (const auto file = presetFileIn(*folder, name)) readEntries(*file, factoryList_, true);
    }
}

void PresetDatabase::scanUserFolder(const fs::path& folder) {
    if (usage_data_tracking::isVst3Validator()) return;
    // Runs before the search, so that files it removes are not listed.
    removeSaveLeftovers(folder);
    for (const fs::path& file : findPresetFiles(folder))
        readEntries(file, userList_, false);
}

bool PresetDatabase::addUserPreset(const fs::path& path, std::vector<Preset>& rows) {
    std::vector<Preset> added;
    // The file is read before the lock is taken, so a slow disk does not hold up other threads,
    // and a failed read leaves the old rows in place.
    if (!readEntries(path, added, false)) return false;

    const std::scoped_lock lock(mutex_);
    // By path, since the file may have held a preset with another id.
    std::erase_if(userList_, [&](const Preset& row) { return row.path == path; });
    mergeEntries(added);
    // Looks the rows up again because the merge has sorted and renumbered the list, so the index
    // in `added` may no longer be right.
    for (const Preset& row : added)
        rows.push_back(findRowOf(row).value_or(row));
    return true;
}

// The caller holds `mutex_`. New rows go to the end; factory rows stay there, while user rows are
// then sorted into place.
void PresetDatabase::mergeEntries(std::span<const Preset> rows) {
    for (const Preset& row : rows)
        (row.isFactory ? factoryList_ : userList_).push_back(row);
    renumberList(factoryList_);
    sortLists();
}

void PresetDatabase::removeEntry(const Preset& preset) {
    const std::scoped_lock lock(mutex_);
    std::vector<Preset>& list = preset.isFactory ? factoryList_ : userList_;
    // Takes out each row of this preset, should it be listed more than once. The renumbering then
    // closes the gap: without row 1, indices 0, 1, 2 become 0, 1.
    std::erase_if(list, [&](const Preset& row) { return row.isSamePreset(preset); });
    renumberList(list);
}

void PresetDatabase::sortLists() {
    sortPresets(userList_);
    renumberList(userList_);
}

void PresetDatabase::renumberList(std::vector<Preset>& list) {
    // Keeps the index equal to the position, on which `findByIndex` relies. It clears `isEmpty`
    // too, since a `Preset` starts out empty and the ring search turns empty entries away.
    for (std::uint32_t position = 0; Preset & row : list) {
        row.index = position++;
        row.isEmpty = false;
    }
}

} // namespace QV::FXF::DB
