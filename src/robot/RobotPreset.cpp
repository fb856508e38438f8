/*
 * Maps test keywords for presets and compare slots onto the preset manager and the database.
 * Keywords that take a preset name first turn it into a path inside the factory or user folder.
 * Loading and saving by name go through require, which makes an exception of a failure, while
 * stepping, deleting, copying and rescanning hand the result back to the test. The two database
 * checks answer from the lists and load nothing.
 */
#include "fxf/robot/RobotPreset.h"

#include "fxf/db/PresetFiles.h"
#include "fxf/db/PresetManager.h"

namespace QV::FXF::ROBOT {

namespace {

using DB::PresetDatabase;
using DB::PresetList;
using OptionalPath = std::optional<std::filesystem::path>;

void require(bool condition, const std::string& failure) {
    if (!condition) throw std::runtime_error(failure);
}

/// Nothing for a name that is empty or leaves the folder.
OptionalPath presetFilePath(const OptionalPath& folder, const std::string& kind, const std::string& name) {
    // With an error code, exists returns false where it would otherwise throw, so a folder that
    // cannot be examined gives the same message as a missing one.
    std::error_code ignored;
    // The spelling is what existing test scripts match.
    require(folder && std::filesystem::exists(*folder, ignored), kind + " preset location doens't exist");
    // The folder may be dereferenced because require has thrown if there is none. A bad name does
    // not throw here; it gives an empty result, and the caller words the failure.
    return DB::presetFileIn(*folder, name);
}

OptionalPath factoryPresetPath(const std::string& name) {
    return presetFilePath(PresetDatabase::defaultFactoryLocation(), "Factory", name);
}

OptionalPath userPresetPath(const std::string& name) {
    return presetFilePath(PresetDatabase::defaultUserLocation(true), "User", name);
}

bool isListed(PresetList list, const OptionalPath& path) {
    // A name that yields no path counts as not listed. A missing preset folder has already thrown
    // by then, while the path was being made.
    return path && PresetDatabase::instance().findByPath(list, *path);
}

} // namespace

void RobotPreset::addActionKeywords() {
    keyword("Load First Factory Preset").withDoc("Loads first factory preset").define([this] {
        require(presets_.loadFirstPreset(), "Failed to load first factory preset");
    });
    keyword("Load Factory Preset").withDoc("Loads factory preset").define([this](const std::string& name) {
        const OptionalPath path = factoryPresetPath(name);
        // The path is tested first, so a name without a path never reaches the manager and fails
        // with the same message as a file that does not load.
        require(path && presets_.loadPresetFile(*path), "Failed to load factory preset: " + name);
    });
    keyword("Load User Preset").withDoc("Loads user preset").define([this](const std::string& name) {
        const OptionalPath path = userPresetPath(name);
        require(path && presets_.loadPresetFile(*path), "Failed to load user preset: " + name);
    });
    keyword("Save Preset As").withDoc("Saves preset based on a name").define([this](const std::string& name) {
        // Saving by name goes to the user folder; no keyword here writes to the factory one.
        const OptionalPath path = userPresetPath(name);
        // Needed as an argument of savePreset; its contents are not used afterwards.
        std::vector<DB::Preset> rows;
        require(path && presets_.savePreset(*path, rows, true), "Failed to save preset: " + name);
    });
    // Returns the manager's answer instead of throwing, so the test itself has to check it.
    keyword("Next Preset").withDoc("Loads next preset").define([this] { return presets_.loadNextPreset(); });
    keyword("Previous Preset").withDoc("Loads previous preset").define([this] {
        return presets_.loadPreviousPreset();
    });
    keyword("Delete Current Preset").withDoc("Deletes current preset").define([this] {
        return presets_.deleteCurrentPreset();
    });
    keyword("Toggle AB").withDoc("Toggles A/B preset slot").define([this] {
        // Selects A when B is active, and B in every other case.
        presets_.activeSlot() == DB::CompareSlot::B ? presets_.selectSlotA() : presets_.selectSlotB();
    });
    keyword("Copy AB or BA").withDoc("Copies currently selected A/B slot to unselected slot").define([this] {
        return presets_.copyActiveSlotToOther();
    });
    // Captures nothing, since the database is reached through its own instance and not through the
    // manager.
    keyword("Rescan Presets")
        .withDoc("Rescan the user and factory preset directories and repopulate the database")
        .define([] { return PresetDatabase::instance().rescan(); });
}

void RobotPreset::addVerificationKeywords() {
    keyword("Get Current Preset Name").withDoc("Get current preset name").define([this] {
        return presets_.presetName();
    });
    keyword("Get Preset Count").withDoc("Returns the total number of presets").define([this] {
        // Counts the manager's current list. Get Preset Name takes an index that is passed to the
        // manager as it is.
        return static_cast<int>(presets_.currentList().size());
    });
    keyword("Get Preset Name").withDoc("Get preset name from index").define([this](int index) {
        // A negative index wraps, so -1 becomes 4294967295. An empty name is taken to mean that
        // there is no preset at the index.
        std::string name = presets_.presetNameAt(static_cast<std::uint32_t>(index));
        require(!name.empty(), "Failed to find preset at index " + std::to_string(index));
        return name;
    });
    keyword("Is Current Preset Factory").withDoc("Check if current preset is a factory preset").define([this] {
        return presets_.currentEntry().isFactory;
    });
    keyword("Is Current Slot A").withDoc("Check if selected A/B slot is A").define([this] {
        return presets_.activeSlot() == DB::CompareSlot::A;
    });
    // Compares by path: the name is turned into the path it would have in the user folder, and
    // that path is sought in the user list.
    keyword("Is User Preset In Database")
        .withDoc("Check if the user preset is in the database")
        .define([](const std::string& name) { return isListed(PresetList::User, userPresetPath(name)); });
    keyword("Is Factory Preset In Database")
        .withDoc("Check if the factory preset is in the database")
        .define([](const std::string& name) { return isListed(PresetList::Factory, factoryPresetPath(name)); });
}

} // namespace QV::FXF::ROBOT
