/*
 * Tracks which preset a component is playing, and loads, saves and deletes presets through the
 * shared database. The current entry is a copy of a row, and other instances may change the lists
 * meanwhile, so operations that need its place or its file look the row up again first. Loading,
 * restoring and resetting all end in `setCurrentEntry`, which notes whether the preset has
 * changed. Saving and deleting deal with the file first and with the lists afterwards, so a
 * refusal by the file leaves the lists as they were.
 */
#include "fxf/db/PresetManager.h"

#include "ab/instrument/InterfaceBase.h"
#include "fxf/comp/Component.h"
#include "fxf/db/PresetFiles.h"
#include "fxf/db/qvs/QVSPresetManager.h"
#include "fxf/db/value/Packing.h"
#include "fxf/db/zpx/ZPXPresetManager.h"
#include "gp/text/Utf.h"
#include "platform/os/File.h"
#include "sound/support/StreamAccess.h"

#include <algorithm>
#include <stdexcept>

namespace QV::FXF::DB {
namespace {

namespace fs = std::filesystem;

std::string nameOf(const std::optional<Preset>& row) {
    return row ? row->name : std::string();
}

bool liesBelow(const fs::path& file, const std::optional<fs::path>& folder) {
    // Works on the text of the paths and does not resolve links. Below "/u/P", the file
    // "/u/P/a.qvfx" becomes "a.qvfx" and passes; "/u/Q/a.qvfx" becomes "../Q/a.qvfx" and is
    // refused for its "..".
    return folder && isUsablePresetName(GP::pathToUtf8(file.lexically_relative(*folder)));
}

} // namespace

std::unique_ptr<PresetManager> PresetManager::create(PresetFormat format, COMP::Component& component) {
    // A format without a manager gives null, which the caller has to check for.
    switch (format) {
    case PresetFormat::SoundContainer: return std::make_unique<QVSPresetManager>(component);
    case PresetFormat::PresetStandard: return std::make_unique<ZPXPresetManager>(component);
    default: return nullptr;
    }
}

Preset PresetManager::currentEntry() const {
    // The listed row has the up-to-date index. An entry that is no longer listed, or names no
    // preset, is returned as it was stored.
    return database().findRowOf(currentEntry_).value_or(currentEntry_);
}

std::optional<Preset> PresetManager::currentUserRow() const {
    const Preset entry = currentEntry();
    // Searches by path and not by id, so a preset that has left its file still leads to another
    // row of that file.
    return entry.isEmpty || entry.isFactory ? std::nullopt : database().findByPath(PresetList::User, entry.path);
}

PresetList PresetManager::currentListKind() const {
    const bool onFactoryPreset = currentEntry_.isFactory || currentEntry_.isEmpty;
    // An empty entry counts as a factory one, but only while there are factory presets; with none,
    // the user list is used instead of an empty one.
    return onFactoryPreset && database().count(PresetList::Factory) > 0 ? PresetList::Factory : PresetList::User;
}

std::vector<Preset> PresetManager::currentList() const {
    return database().rows(currentListKind());
}

std::string PresetManager::presetNameAt(std::uint32_t index) const {
    // An index outside the list gives an empty name.
    return nameOf(database().findByIndex(currentListKind(), index));
}

std::string PresetManager::nextPresetName() const {
    return nameOf(database().nextEntry(currentEntry()));
}

std::string PresetManager::previousPresetName() const {
    return nameOf(database().previousEntry(currentEntry()));
}

bool PresetManager::loadPresetEntry(const Preset& row) {
    // A failed load returns before the entry is replaced, so this method does not make a row
    // current that could not be loaded.
    if (!loadPresetRow(row)) return false;
    setCurrentEntry(row);
    return true;
}

bool PresetManager::loadPresetAt(std::uint32_t index) {
    return loadIfAny(database().findByIndex(currentListKind(), index));
}

bool PresetManager::loadFirstPreset() {
    return loadIfAny(database().findByIndex(PresetList::Factory, 0));
}

bool PresetManager::loadNextPreset() {
    return loadIfAny(database().nextEntry(currentEntry()));
}

bool PresetManager::loadPreviousPreset() {
    return loadIfAny(database().previousEntry(currentEntry()));
}

void PresetManager::throwMissingFile() {
    // Comes before the exception, so that the lists are already up to date when the message
    // reaches the user.
    database().rescan();
    throw std::runtime_error("Preset file missing. Database rescan complete.");
}

std::optional<fs::path> PresetManager::saveFolder() const {
    const auto row = currentUserRow();
    // Saves go next to the current user preset, sub-folder included; otherwise to the user folder,
    // which is created if missing.
    return row ? row->path.parent_path() : database().userFolder();
}

bool PresetManager::savePreset(const fs::path& path, std::vector<Preset>& rows, bool addToDatabase) {
    // A preset called "." or ".." would hide as "...qvfx", or stand for a folder where its name is used.
    if (!hasPresetExtension(path) || !isUsablePresetName(presetNameOf(path))) return false;
    // Checked before writing, so that a refused path leaves no file behind.
    if (addToDatabase && !liesBelow(path, database().userFolder())) return false;
    if (!writePresetFile(path)) return false;
    if (!addToDatabase) return true;

    // The caller's vector may already hold rows, which must keep their places; only those from
    // here on are reordered.
    const auto firstAdded = static_cast<std::ptrdiff_t>(rows.size());
    database().addUserPreset(path, rows);
    // Brings the saved preset to the front of the new rows. If the file holds A, B, C and C was
    // saved, the caller gets C, A, B.
    if (const auto saved = savedPresetId())
        std::stable_partition(rows.begin() + firstAdded, rows.end(),
                              [&](const Preset& row) { return row.uuid == *saved; });
    return true;
}

bool PresetManager::deleteCurrentPreset() {
    // Its own row, where the file holds several.
    const Preset entry = currentEntry();
    const auto current = entry.isEmpty || entry.isFactory ? std::nullopt : database().findRowOf(entry);
    // The lookup goes through the factory list first, so even a user entry may come back as a
    // factory row, which must not be deleted.
    if (!current || current->isFactory) return false;
    switch (removeFromFile(*current)) {
    case Removal::Done: break;
    case Removal::Refused: return false;
    case Removal::NotFound:
        // Answering true would leave the preset wherever it went, back in the lists at the next scan.
        database().rescan();
        throw std::runtime_error("Preset not found. Database rescan complete.");
    }

    std::error_code ignored;
    // When the whole file has gone, all its user rows go too; when it is still there with other
    // presets in it, only the deleted one does.
    const bool fileGone = !fs::exists(current->path, ignored);
    for (const Preset& row : database().userList())
        if (row.path == current->path && (fileGone || row.isSamePreset(*current))) database().removeEntry(row);
    // Has to follow the removal, which still compares rows with the deleted preset.
    resetCurrentEntry();
    return true;
}

bool PresetManager::canDeleteCurrentPreset() const {
    return isListedUserPreset(currentEntry_);
}

bool PresetManager::isListedUserPreset(const Preset& entry) {
    const auto row = entry.isEmpty ? std::nullopt : database().findRowOf(entry);
    return row && !row->isFactory;
}

PresetManager::Removal PresetManager::removeFromFile(const Preset& row) {
    std::error_code error;
    // The error tells "cannot find out" from "is not there". Only the latter makes the caller
    // rescan and report a missing preset.
    if (!fs::exists(row.path, error)) return error ? Removal::Refused : Removal::NotFound;
    // A file that a save may not change is not removed either.
    if (!PLATFORM::isWritable(row.path)) return Removal::Refused;
    // A file that vanished after the check above sets no error, and so counts as removed.
    fs::remove(row.path, error);
    return error ? Removal::Refused : Removal::Done;
}

void PresetManager::resetCurrentEntry() {
    // Leaves an empty entry and no name, and marks the component as changed.
    onSoundRestored({}, {}, true);
}

bool PresetManager::selectSlot(CompareSlot slot) {
    // The new slot is stored before `switchSlot` runs. Choosing the slot that is already active
    // switches nothing and answers false.
    return std::exchange(activeSlot_, slot) != slot && switchSlot();
}

std::optional<CompareSlot> PresetManager::toCompareSlot(std::int64_t number) {
    // Compares with the known slots instead of casting, so an unexpected number gives nothing and
    // not an invalid slot.
    for (const CompareSlot slot : {CompareSlot::A, CompareSlot::B})
        if (number == static_cast<std::int64_t>(slot)) return slot;
    return std::nullopt;
}

bool PresetManager::writeComponentState(GP::Stream& stream) {
    PresetValue state;
    // Fails before the first byte is written, so the stream stays untouched when there is no state
    // to save.
    if (!component_.saveState(state, COMP::StateMode::Preset)) return false;
    writePackedValue(state, stream);
    return stream.ok();
}

bool PresetManager::setStateFromPackedValue(GP::Stream& stream) {
    // The value is unpacked completely before the component sees it, so damaged data does not
    // reach `loadState`.
    const auto state = readPackedValue(stream);
    if (!state || !component_.loadState(*state, COMP::StateMode::Preset)) return false;
    resetCurrentEntry();
    return true;
}

std::optional<PresetValue> PresetManager::readPackedValue(GP::Stream& stream) {
    // Takes everything up to the end of the stream, so the packed value has to be the last thing
    // in it.
    const auto bytes = SOUND::readBlock(stream, SOUND::bytesLeft(stream));
    PresetValue value;
    if (!bytes || !unpackPresetValue(*bytes, value)) return std::nullopt;
    return value;
}

void PresetManager::flushControllerAssignments() {
    // The flag is cleared before the push, so assignments marked as pending during it are kept for
    // the next flush.
    if (std::exchange(controllerAssignmentsPending_, false)) pushControllerAssignments();
}

void PresetManager::notifyHost(std::uint32_t code, std::span<const std::uint8_t> data) const {
    // Without an audio side there is no host interface, and the notification is dropped.
    if (const auto* audio = component_.audio()) audio->hostInterface().sendHostNotification(code, data);
}

void PresetManager::onFileLoaded(const fs::path& path, const std::optional<SOUND::Uuid>& presetId) {
    loadedPath_ = path;
    // The name comes from the file, so it is right for files that are not listed too.
    presetName_ = presetNameOf(path);
    selectEntryForPath(path, presetId);
    stateChanged_ = true;
}

void PresetManager::onSoundRestored(Preset entry, std::string name, bool changed) {
    setCurrentEntry(std::move(entry));
    presetName_ = std::move(name);
    stateChanged_ = true;
    component_.setChanged(changed);
}

void PresetManager::onProjectRestored(CompareSlot activeSlot) {
    activeSlot_ = activeSlot;
    // The sound now comes from the project, so the path of an earlier loaded file no longer
    // applies.
    loadedPath_.clear();
}

void PresetManager::selectEntryForPath(const fs::path& path, const std::optional<SOUND::Uuid>& presetId) {
    // Keeping the previous entry for an unlisted file would let "Delete" remove a preset that is not the one shown.
    const auto listed = presetId ? database().findRowOf({.isEmpty = false, .path = path, .uuid = *presetId})
                                 : database().findByPath(path);
    setCurrentEntry(listed.value_or(Preset{.name = presetNameOf(path)}));
}

void PresetManager::setCurrentEntry(Preset entry) {
    // Must compare before the old entry is overwritten. It looks at id and path only, so a mere
    // change of index does not count, and it raises the flag without ever lowering it.
    if (!entry.isSamePreset(currentEntry_)) entryChanged_ = true;
    currentEntry_ = std::move(entry);
}

} // namespace QV::FXF::DB
