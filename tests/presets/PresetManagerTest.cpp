// What both formats' managers do alike.

#include "PresetLibrary.h"

#include <gmock/gmock.h>
#include <sys/resource.h>

#include <csignal>

namespace QV::TEST {
namespace {

namespace fs = std::filesystem;
using namespace FXF::DB;
using testing::ElementsAre;

// The library is declared before the rig, so the database is configured before the rig asks it for
// a format, and it outlives the rig. The user list puts the preset in the subfolder first: Sub
// 9/16, Lead 10/16, Pad 11/16.
class Presets : public testing::TestWithParam<PresetFormat> {
protected:
    Presets() { library.fill({"One", "Two", "Three"}, {"Bass/Sub", "Lead", "Pad"}); }

    PresetLibrary::Names userNames() const { return library.namesIn(library.database.userList()); }
    void loadUser(const std::string& name) const { ASSERT_TRUE(rig->loadPresetFile(library.userFile(name))); }
    bool save(const fs::path& file) { return rig->savePreset(file, saved, true); }

    const PresetLibrary library{GetParam()};
    PresetRig rig;
    std::vector<Preset> saved;
};

// The names follow the order of the values, so a new format must be added to both.
INSTANTIATE_TEST_SUITE_P(Formats, Presets, testing::Values(PresetFormat::SoundContainer, PresetFormat::PresetStandard),
                         [](const auto& info) { return info.index == 0 ? "SoundContainer" : "PresetStandard"; });

TEST_P(Presets, LoadWithTheirNameAndMakeTheirListTheCurrentOne) {
    rig.setGain(1);
    rig.component["B"].setValue(true);
    ASSERT_TRUE(rig->loadFirstPreset());
    EXPECT_EQ(rig.gain(), 1.0f / 16);
    EXPECT_TRUE(rig.component["B"].getValue<bool>()) << "no part of a preset";
    EXPECT_FALSE(rig.component.isChanged());
    EXPECT_EQ(rig->loadedPath(), library.factoryFile("One"));
    // Taking a mark clears it. The first line passes only if both were set, and the second has to
    // ask both again, since || goes on after a false.
    EXPECT_TRUE(rig->takeStateChanged() && rig->takeEntryChanged());
    EXPECT_FALSE(rig->takeStateChanged() || rig->takeEntryChanged());

    // Index 2 is the last of three factory presets. The refused index 3 leaves Three loaded, and
    // its next neighbour is already the first user preset, Sub.
    ASSERT_TRUE(rig->loadPresetAt(2));
    EXPECT_FALSE(rig->loadPresetAt(3));
    EXPECT_EQ(rig->previousPresetName() + rig->presetName() + rig->nextPresetName(), "TwoThreeSub");
    EXPECT_THAT(library.namesIn(rig->currentList()), ElementsAre("One", "Two", "Three"));

    // Stepping past Three crosses into the user list and makes that the current one. Index 1 is
    // now Lead, and index 3 is past the end and adds an empty name.
    ASSERT_TRUE(rig->loadNextPreset());
    EXPECT_EQ(rig.gain(), 9.0f / 16);
    EXPECT_EQ(rig->presetNameAt(1) + rig->presetNameAt(3), "Lead");
    ASSERT_TRUE(rig->loadPreviousPreset());
    EXPECT_EQ(rig->presetName(), "Three");
}

// The file vanishes without a rescan, so the list still offers Pad as the step after Lead. The
// failed step rescans before it throws, and the sound and name of Lead stay loaded.
TEST_P(Presets, ThatHaveGoneMissingSaySoAndLeaveTheList) {
    loadUser("Lead");
    fs::remove(library.userFile("Pad"));
    EXPECT_THAT([&] { rig->loadNextPreset(); },
                testing::ThrowsMessage<std::runtime_error>("Preset file missing. Database rescan complete."));
    EXPECT_THAT(userNames(), ElementsAre("Sub", "Lead"));
    EXPECT_EQ(rig->presetName(), "Lead");
    EXPECT_EQ(rig.gain(), 10.0f / 16);
}

TEST_P(Presets, AreSavedAsOneUserRowInItsPlace) {
    ASSERT_TRUE(rig->loadFirstPreset());
    EXPECT_EQ(rig->saveFolder(), library.userFolder);
    rig.setGain(0.3f);
    // The dot belongs to the name: only the real extension may be cut off, or the row would read
    // "Mix 1".
    ASSERT_TRUE(save(library.userFile("Mix 1.5")));
    // Pad is already listed, so this save must replace its row rather than add a second one.
    ASSERT_TRUE(save(library.userFile("Pad"))) << "over a preset with another id";
    EXPECT_THAT(userNames(), ElementsAre("Sub", "Lead", "Mix 1.5", "Pad"));
    EXPECT_EQ(library.database.count(PresetList::Factory), 3U);

    // Two saves leave two rows here. The second is Pad, at index 3 behind Sub, Lead and Mix 1.5.
    ASSERT_EQ(saved.size(), 2U);
    EXPECT_EQ(saved[1].index, 3U);
    const PresetRig other;
    ASSERT_TRUE(other->loadPresetEntry(saved[1]));
    EXPECT_EQ(other.gain(), 0.3f);
    EXPECT_FALSE(other->currentEntry().isFactory);

    // After a factory preset the save folder is the top of the user folder, but after a user
    // preset it is the folder which that preset is in.
    loadUser("Bass/Sub");
    EXPECT_EQ(rig->saveFolder(), library.userFolder / "Bass");
}

// Lead starts at index 1. Early sorts in before it, so the other rig's entry has to move to 2
// although that rig did nothing itself.
TEST_P(Presets, KeepTheirPlaceWhenAnotherInstanceChangesTheList) {
    const PresetRig other;
    ASSERT_TRUE(other->loadPresetFile(library.userFile("Lead")));
    ASSERT_TRUE(save(library.userFile("Early")));
    EXPECT_EQ(other->currentEntry().index, 2U);
    // Another sound in its file, which may be another preset, keeps the place for a step.
    ASSERT_TRUE(save(library.userFile("Lead")));
    EXPECT_EQ(other->previousPresetName() + other->nextPresetName(), "EarlyPad");
}

TEST_P(Presets, AreNotSavedWithoutANameOrOutsideTheUserFolder) {
    // The names that are empty or made of dots leave files such as ".ext" and "..ext", with no
    // usable name before the extension. "Bass/../../Out" starts inside the user folder and still
    // ends outside it, so looking at the beginning of the path is not enough.
    for (const fs::path& file : {library.userFile(""), library.userFile("../Out"), library.userFile("Bass/../../Out"),
                                 library.factoryFile("Out"), library.userFolder / "notes.txt", library.userFile("."),
                                 library.userFile("..")}) {
        EXPECT_FALSE(save(file)) << file;
        EXPECT_FALSE(fs::exists(file));
    }
    EXPECT_THAT(userNames(), ElementsAre("Sub", "Lead", "Pad"));
}

// A file size limit of 100 bytes stands in for the full disk. Writing past it raises SIGXFSZ,
// which would end the process, so the signal is ignored and the write fails with an error instead.
// Only the soft limit is lowered, which lets the test raise it again.
TEST_P(Presets, SurviveASaveToAFullDisk) {
    const std::string before = readFile(library.userFile("Lead"));
    rlimit unlimited{};
    getrlimit(RLIMIT_FSIZE, &unlimited);
    const rlimit full{100, unlimited.rlim_max};
    std::signal(SIGXFSZ, SIG_IGN);

    setrlimit(RLIMIT_FSIZE, &full);
    // The second save is tried only because the first one fails, so a false result covers both an
    // existing file and a new one.
    const bool anySaved = save(library.userFile("Lead")) || save(library.userFile("New"));
    setrlimit(RLIMIT_FSIZE, &unlimited);

    EXPECT_FALSE(anySaved);
    EXPECT_EQ(readFile(library.userFile("Lead")), before);
    // Bass, Lead and Pad are the three entries; a partly written or temporary file would be a
    // fourth.
    EXPECT_EQ(std::ranges::distance(fs::directory_iterator(library.userFolder)), 3);
    EXPECT_THAT(userNames(), ElementsAre("Sub", "Lead", "Pad"));
}

TEST_P(Presets, AreDeletedOnlyWhenTheyAreTheUsersAndTheFileGoes) {
    // Nothing is loaded yet, and after the next line a factory preset is: neither may be deleted.
    EXPECT_FALSE(rig->deleteCurrentPreset());
    ASSERT_TRUE(rig->loadFirstPreset());
    EXPECT_FALSE(rig->deleteCurrentPreset());

    loadUser("Lead");
    {
        // Removing a file needs write permission on its folder, so here the file system itself
        // refuses.
        const Restricted readOnly(library.userFolder, fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_FALSE(rig->deleteCurrentPreset());
    }
    {
        // The folder is writable again, so the file system would allow the removal of a read-only
        // file. The manager has to refuse by itself.
        const Restricted writeProtected(library.userFile("Lead"), fs::perms::owner_read);
        EXPECT_FALSE(save(library.userFile("Lead")));
        EXPECT_FALSE(rig->deleteCurrentPreset()) << "what a save may not change";
    }
    EXPECT_THAT(userNames(), ElementsAre("Sub", "Lead", "Pad"));

    EXPECT_TRUE(rig->deleteCurrentPreset());
    EXPECT_FALSE(fs::exists(library.userFile("Lead")));
    EXPECT_THAT(userNames(), ElementsAre("Sub", "Pad"));
    // Only the file and its row go. The sound stays as it was, now without a preset and marked as
    // changed.
    EXPECT_TRUE(rig->currentEntry().isEmpty && rig->presetName().empty() && rig.component.isChanged());
    EXPECT_EQ(rig.gain(), 10.0f / 16);
}

// The user renames the file while a host is on its preset.
TEST_P(Presets, WhoseFileWasRenamedAreNotSaidToBeDeleted) {
    loadUser("Lead");
    fs::rename(library.userFile("Lead"), library.userFile("Renamed"));
    // The first attempt finds the file gone, rescans and throws. That rescan drops the row of
    // Lead, so the second attempt below returns false instead of throwing again.
    EXPECT_THAT([&] { rig->deleteCurrentPreset(); },
                testing::ThrowsMessage<std::runtime_error>("Preset not found. Database rescan complete."));
    EXPECT_TRUE(fs::exists(library.userFile("Renamed")));
    EXPECT_EQ(std::ranges::count(library.database.userList(), library.userFile("Renamed"), &Preset::path), 1)
        << "rescanned";
    EXPECT_EQ(rig->presetName(), "Lead");
    EXPECT_FALSE(rig->deleteCurrentPreset()) << "no longer listed";
}

TEST_P(Presets, ThatAreNotListedCannotBeDeletedNorStandForThePreviousOne) {
    // The path climbs out of the user folder, so no scan lists the file, though it can be loaded
    // by its path. Deleting must then touch neither this file nor Lead, the preset loaded before
    // it.
    const fs::path outside = library.userFile("../Outside");
    library.write(outside);
    loadUser("Lead");
    ASSERT_TRUE(rig->loadPresetFile(outside));
    EXPECT_EQ(rig->presetName(), "Outside");
    EXPECT_FALSE(rig->deleteCurrentPreset());
    EXPECT_TRUE(fs::exists(outside) && fs::exists(library.userFile("Lead")));
}

TEST_P(Presets, NamedByACraftedProjectAreNeitherDeletedNorSavedBeside) {
    const fs::path victim = library.userFile("../Victim");
    library.write(victim);
    // The entry has the name of a listed user preset but a path outside the user folder. It
    // survives the trip through the project state unchanged, so deleting and the save folder have
    // to judge by the path and not by the name.
    ASSERT_TRUE(rig->loadPresetEntry({.isFactory = false, .isEmpty = false, .name = "Lead", .path = victim}));

    const PresetRig other;
    ASSERT_TRUE(other.restore(rig.state()));
    ASSERT_EQ(other->currentEntry().path, victim);
    EXPECT_FALSE(other->deleteCurrentPreset());
    EXPECT_TRUE(fs::exists(victim));
    EXPECT_EQ(other->saveFolder(), library.userFolder);
}

TEST_P(Presets, HaveTwoCompareSlotsWithSoundNameAndChangedMark) {
    loadUser("Lead");
    rig.setGain(0.25f);
    // Both calls return false for different reasons: A is already active, while B is empty. B
    // becomes active all the same and takes on the sound at hand, so the gain remains 0.25.
    EXPECT_FALSE(rig->selectSlotA());
    EXPECT_FALSE(rig->selectSlotB()) << "never filled";
    EXPECT_EQ(rig->activeSlot(), CompareSlot::B);
    EXPECT_EQ(rig.gain(), 0.25f);

    const auto shown = [&] { return std::tuple(rig.gain(), rig->presetName(), rig.component.isChanged()); };
    // This load goes into B only; A keeps the edited Lead with its changed mark.
    ASSERT_TRUE(rig->loadFirstPreset());
    EXPECT_TRUE(rig->selectSlotA());
    EXPECT_EQ(shown(), std::tuple(0.25f, "Lead", true));
    EXPECT_EQ(rig->currentEntry().path, library.userFile("Lead"));
    EXPECT_TRUE(rig->selectSlotB());
    EXPECT_EQ(shown(), std::tuple(1.0f / 16, "One", false));

    // The copy is a snapshot: the gain set to 1 afterwards belongs to B, and A still shows 1/16
    // and no change.
    EXPECT_TRUE(rig->copyActiveSlotToOther());
    rig.setGain(1);
    EXPECT_TRUE(rig->selectSlotA());
    EXPECT_EQ(shown(), std::tuple(1.0f / 16, "One", false));
}

TEST_P(Presets, InACompareSlotWhosePresetWasDeletedMeanwhileNameNoneAndOfferNoDelete) {
    loadUser("Lead");
    // Both slots now hold Lead, and it is deleted by way of A. B learns of that too: it keeps the
    // gain of 10/16 but has no preset to name or delete.
    ASSERT_TRUE(rig->copyActiveSlotToOther());
    ASSERT_TRUE(rig->canDeleteCurrentPreset());
    ASSERT_TRUE(rig->deleteCurrentPreset());
    EXPECT_FALSE(rig->canDeleteCurrentPreset());

    ASSERT_TRUE(rig->selectSlotB());
    EXPECT_EQ(rig.gain(), 10.0f / 16);
    EXPECT_TRUE(rig->currentEntry().isEmpty);
    EXPECT_EQ(rig->presetName(), "");
    EXPECT_TRUE(rig.component.isChanged());
    EXPECT_FALSE(rig->canDeleteCurrentPreset());
    EXPECT_FALSE(rig->deleteCurrentPreset());
    EXPECT_THAT(userNames(), ElementsAre("Sub", "Pad"));

    // A slot whose preset is still there keeps it.
    loadUser("Pad");
    ASSERT_TRUE(rig->selectSlotA());
    ASSERT_TRUE(rig->selectSlotB());
    EXPECT_EQ(rig->presetName(), "Pad");
    EXPECT_TRUE(rig->canDeleteCurrentPreset());
}

TEST_P(Presets, ComeBackFromAProjectWithBothSlots) {
    // Taken before anything is loaded, so it describes a project with no preset and an empty
    // second slot.
    const std::string untouched = rig.state();
    ASSERT_TRUE(rig->loadPresetAt(1));
    // The result is not checked, since the first switch to an empty slot returns false. From here
    // A holds Two at 2/16, and B gets Pad with its gain changed to 0.3.
    rig->selectSlotB();
    loadUser("Pad");
    rig.setGain(0.3f);
    rig.component.setViewSize(150);

    const PresetRig other;
    ASSERT_TRUE(other.restore(rig.state()));
    EXPECT_EQ(std::tuple(other.gain(), other->presetName(), other->currentEntry().index), std::tuple(0.3f, "Pad", 2U));
    EXPECT_EQ(other.component.viewSize(), 150);
    ASSERT_TRUE(other->selectSlotA());
    EXPECT_EQ(std::pair(other.gain(), other->presetName()), std::pair(2.0f / 16, std::string("Two")));

    // Restoring must also clear what the rig held before: without that, the path of Pad or the
    // filled slot would show through.
    ASSERT_TRUE(rig.restore(untouched));
    EXPECT_EQ(rig->loadedPath(), "");
    EXPECT_FALSE(rig->selectSlotB()) << "the project's other slot was empty";
}

// Each proper prefix is tried, from no bytes to all but the last. The project has Pad in slot B
// and the other rig has One in slot A, so a partly applied state would show in the name or the
// slot.
TEST_P(Presets, RefuseAProjectThatIsCutShortAnywhereAndKeepWorking) {
    rig->selectSlotB();
    loadUser("Pad");
    const std::string whole = rig.state();

    const PresetRig other;
    ASSERT_TRUE(other->loadFirstPreset());
    for (std::size_t length = 0; length < whole.size(); ++length)
        ASSERT_FALSE(other.restore(whole.substr(0, length))) << length;
    EXPECT_EQ(other->presetName(), "One");
    EXPECT_EQ(other->activeSlot(), CompareSlot::A);
    EXPECT_TRUE(rig.restore(other.state()));
}

} // namespace
} // namespace QV::TEST
