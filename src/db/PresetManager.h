#pragma once

#include "fxf/db/PresetDatabase.h"
#include "fxf/db/value/PresetValue.h"

#include <memory>
#include <utility>

namespace QV::FXF::COMP {
class Component;
}

namespace QV::FXF::DB {

enum class CompareSlot : std::uint32_t { A = 0, B = 1 };

/// One instance's presets: it loads, saves, deletes and steps through them, keeps the two compare slots, and writes
/// the instance's state record for the host's project. A subclass supplies the formats. UI thread.
///
/// Every load answers false when the component refuses the preset. When the file cannot be read at all, it rescans
/// the database and throws `std::runtime_error` with a text for the user.
class PresetManager {
public:
    /// Null for an unknown format.
    static std::unique_ptr<PresetManager> create(PresetFormat format, COMP::Component& component);

    PresetManager(const PresetManager&) = delete;
    PresetManager& operator=(const PresetManager&) = delete;
    virtual ~PresetManager() = default;

    /// The preset loaded last, as the database lists it now. One that it does not list may have come from a project.
    Preset currentEntry() const;
    /// What to call the current sound.
    const std::string& presetName() const { return presetName_; }
    /// The file loaded last; empty after a project was restored.
    const std::filesystem::path& loadedPath() const { return loadedPath_; }

    /// Whether a preset or a state has been applied since the last call.
    bool takeStateChanged() { return std::exchange(stateChanged_, false); }
    /// Whether another entry has become the current one since the last call.
    bool takeEntryChanged() { return std::exchange(entryChanged_, false); }

    /// The host's programs: the user presets while one of them is current or there are no others.
    std::vector<Preset> currentList() const;
    /// Empty when the current list has no such row.
    std::string presetNameAt(std::uint32_t index) const;
    std::string nextPresetName() const;
    std::string previousPresetName() const;

    virtual bool loadPresetFile(const std::filesystem::path& path) = 0;
    bool loadPresetEntry(const Preset& row);
    bool loadPresetAt(std::uint32_t index);
    bool loadFirstPreset();
    bool loadNextPreset();
    bool loadPreviousPreset();

    /// Where "Save As" goes: beside the current preset if the user list has it, else into the user folder.
    std::optional<std::filesystem::path> saveFolder() const;

    /// Saves the current sound under the file's name; a failure leaves an existing file as it was. A preset for the
    /// database must lie below the user folder, and its rows are appended to `rows`, the saved sound's first. The
    /// current entry stays.
    bool savePreset(const std::filesystem::path& path, std::vector<Preset>& rows, bool addToDatabase);

    /// False unless the user list has the current preset and it is gone from its file afterwards. The file goes too
    /// when nothing else is left in it. When the file or the preset in it cannot be found, as when the file was
    /// renamed, it rescans the database and throws `std::runtime_error` with a text for the user.
    bool deleteCurrentPreset();
    /// Whether the user list has the current preset, which a delete then takes on.
    bool canDeleteCurrentPreset() const;
    /// Leaves the sound as it is, nameless and marked as changed.
    void resetCurrentEntry();

    CompareSlot activeSlot() const { return activeSlot_; }
    /// False when the slot is active already, and when it has nothing to restore: it then takes the current sound.
    bool selectSlotA() { return selectSlot(CompareSlot::A); }
    bool selectSlotB() { return selectSlot(CompareSlot::B); }
    virtual bool copyActiveSlotToOther() = 0;

    /// The state record, which follows the header of the host's chunk. A refused record leaves the manager working;
    /// one of sound-container presets changes nothing at all.
    virtual bool getState(GP::Stream& stream) = 0;
    virtual bool setState(GP::Stream& stream) = 0;

    /// The component's state alone, as msgpack, which the maker's hosts keep in presets of their own.
    bool writeComponentState(GP::Stream& stream);
    bool setStateFromPackedValue(GP::Stream& stream);

    /// Tells the host of the controller assignments that came with a preset file, if it has not been told yet.
    void flushControllerAssignments();

protected:
    explicit PresetManager(COMP::Component& component) : component_(component) {}

    /// The row's own preset, where its file may hold several.
    virtual bool loadPresetRow(const Preset& row) { return loadPresetFile(row.path); }
    virtual bool writePresetFile(const std::filesystem::path& path) = 0;
    enum class Removal { Done, Refused, NotFound };
    /// Takes the row's preset out of its file, or the file away when it holds nothing else.
    virtual Removal removeFromFile(const Preset& row);
    /// Tells the sound's row apart from the others of the file that was written. Nothing for one preset to a file.
    virtual std::optional<SOUND::Uuid> savedPresetId() const { return std::nullopt; }
    /// Stores the current sound in the slot that was left, and restores the one that is active now.
    virtual bool switchSlot() = 0;
    virtual void pushControllerAssignments() = 0;

    static PresetDatabase& database() { return PresetDatabase::instance(); }
    /// Whether the user list has the preset that the entry names.
    static bool isListedUserPreset(const Preset& entry);
    [[noreturn]] static void throwMissingFile();
    /// Nothing for a stored number that is neither slot's.
    static std::optional<CompareSlot> toCompareSlot(std::int64_t number);
    /// The msgpack value in the rest of the stream.
    static std::optional<PresetValue> readPackedValue(GP::Stream& stream);

    COMP::Component& component() const { return component_; }
    void notifyHost(std::uint32_t code, std::span<const std::uint8_t> data) const;
    void setControllerAssignmentsPending(bool pending) { controllerAssignmentsPending_ = pending; }

    // What goes with a sound that the component has just taken from a file, a compare slot or a project.
    void onFileLoaded(const std::filesystem::path& path, const std::optional<SOUND::Uuid>& presetId = {});
    void onSoundRestored(Preset entry, std::string name, bool changed);
    void onProjectRestored(CompareSlot activeSlot);

private:
    PresetList currentListKind() const;
    bool loadIfAny(const std::optional<Preset>& row) { return row && loadPresetEntry(*row); }
    std::optional<Preset> currentUserRow() const;
    void setCurrentEntry(Preset entry);
    void selectEntryForPath(const std::filesystem::path& path, const std::optional<SOUND::Uuid>& presetId);
    bool selectSlot(CompareSlot slot);

    COMP::Component& component_;
    CompareSlot activeSlot_ = CompareSlot::A;
    Preset currentEntry_;
    std::string presetName_;
    std::filesystem::path loadedPath_;
    bool stateChanged_ = false;
    bool controllerAssignmentsPending_ = false;
    bool entryChanged_ = false;
};

} // namespace QV::FXF::DB
