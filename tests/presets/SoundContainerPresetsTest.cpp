/*
 * Drives preset loading, saving, deleting, comparing and project restore through PresetRig,
 * against real files in the folders of PresetLibrary. Files and state records are put together
 * byte by byte with the LAYOUT helpers, so a test can look for a preset's exact bytes in a saved
 * file. Sounds are told apart by one gain value, read back through a second rig that knows just
 * what is on disk. Other hosts are played by forked processes, which answer with exit codes and
 * are held back or let go through pipes. Most tests write a file, rescan the database, pick a row
 * by UUID and then act on it.
 */
#include "../sound/Layout.h"
#include "PresetLibrary.h"
#include "fxf/db/qvs/QVSPresetFile.h"
#include "fxf/db/qvs/QVSPresetManager.h"
#include "gp/storage/ReplacementLock.h"
#include "sound/Repository.h"

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace QV::TEST {
namespace {

namespace fs = std::filesystem;
using namespace FXF::DB;
using namespace LAYOUT;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

// A sound that differs from the others in this one value. The tests use fractions such as 0.25 or
// 0.375, which a float holds exactly, so gains can be compared with EXPECT_EQ.
std::string componentState(float gain) {
    return LAYOUT::componentState({{"G", gain}});
}

// The path comes in already encoded, so that a test can pass the older file reference form in its
// place. The closing 5 is read back as the entry's index, and "Lead" as its name.
std::string entryRecord(const std::string& path = text("/old/Lead.qvfx")) {
    return u8(0) + text("Lead") + path + itemId + soundInfo("") + u8(0) + u32(5);
}

const std::string tree = presetFile("Any", componentState(0.25f));
// What a compare slot holds: its own sound, the entry of its preset and the name to show. Its gain
// of 0.75 and the name "Other" differ from those of the shown sound, so a mix-up of the two is
// noticed.
const std::string slot = componentState(0.75f) + entryRecord() + text("Other") + u8(1);

// Takes the characters themselves as the UUID's bytes. The ids in these tests are therefore 16
// characters long, and the text given to presetOf finds the same preset's row here.
SOUND::Uuid uuidOf(const std::string& id) {
    SOUND::SpanReader stream(bytesOf(id));
    return SOUND::Uuid::read(stream);
}

// The library is declared before the rig, so its folders and database are there when the rig is
// built and outlive it.
class SoundContainerPresets : public testing::Test {
protected:
    // The value that the parameter returns to: the preset's if one was loaded, else the default.
    // It differs from gain(), which is the sound as it is now.
    float loadedGain(const PresetRig& instance) const { return instance.component["G"].getLoadedOrDefault<float>(); }
    float defaultGain() const { return rig.component["G"].getDefault<float>(); }

    const PresetLibrary library;
    PresetRig rig;
};

/// As another host would, in a process of its own: the exit code, or -1 when it did not end by itself.
int inAnotherProcess(const std::function<bool()>& act) {
    // The child gets copies of everything that act refers to, so changes it makes in memory stay
    // unseen here. Only files and the exit code come back.
    const pid_t child = fork();
    if (child == 0) {
        // An exception must not leave this block, or the child would unwind into the test runner
        // and go on with the tests as a second copy. _Exit also skips destructors, so the child
        // does not tear down its copy of the fixture.
        try {
            std::_Exit(act() ? 0 : 1);
        } catch (...) {
            std::_Exit(2);
        }
    }
    int status = 0;
    // A failed fork, a failed wait and a death by signal all give -1, which no exit code can
    // equal, since those run from 0 to 255.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

/// Another host loads the preset and deletes it: the exit code of its process, 0 when it did.
int deletedByAnotherHost(const Preset& preset) {
    return inAnotherProcess([&] {
        // Built after the fork, so this rig belongs to the child alone and the caller's rig learns
        // nothing of the deletion.
        const PresetRig other;
        return other->loadPresetEntry(preset) && other->deleteCurrentPreset();
    });
}

/// Another process that keeps a preset file's lock, as its save does from reading the file to renaming the new one
/// over it, until this ends.
class SaveUnderWay {
public:
    // Returns once the child has said whether it got the lock. One byte comes back through
    // locked_, and the closing of release_ tells the child to end. If a pipe cannot be made, holds
    // stays false, so tests must check it before they rely on the lock.
    explicit SaveUnderWay(const fs::path& file) {
        if (pipe(locked_) != 0 || pipe(release_) != 0) return;
        saver_ = fork();
        if (saver_ == 0) {
            // The child has to close its own copy of the write end. With that open, the read below
            // would never see the end of the pipe, and the child would wait for itself.
            close(release_[1]);
            // Tried without waiting. The result stays in scope across the loop below, which keeps
            // the lock until the process ends.
            const auto attempt = GP::ReplacementLock::acquire(file, std::chrono::milliseconds(0));
            char byte = attempt.lock ? 1 : 0;
            const bool told = write(locked_[1], &byte, 1) == 1;
            // Until the other end closes.
            while (told && read(release_[0], &byte, 1) != 0) {
            }
            std::_Exit(0);
        }
        close(release_[0]);
        char byte = 0;
        // The read blocks until the child has tried, so the lock is taken, or known not to be,
        // before the test goes on.
        holds = saver_ > 0 && read(locked_[0], &byte, 1) == 1 && byte == 1;
    }
    // The release pipe has to be closed before the wait, as the child ends only when it sees that,
    // and the other order would hang. After the wait the process is gone and its lock with it, so
    // code behind the scope can count on a free file.
    ~SaveUnderWay() {
        close(release_[1]);
        close(locked_[0]);
        close(locked_[1]);
        if (saver_ > 0) waitpid(saver_, nullptr, 0);
    }
    // A copy would close the same descriptors again and wait for the same child twice.
    SaveUnderWay(const SaveUnderWay&) = delete;
    SaveUnderWay& operator=(const SaveUnderWay&) = delete;

    bool holds = false;

private:
    // As pipe() fills them, index 0 is the end to read from and 1 the end to write to.
    int locked_[2]{-1, -1};
    int release_[2]{-1, -1};
    pid_t saver_ = -1;
};

TEST_F(SoundContainerPresets, ReadAndWriteTheStateRecordAsLaidOut) {
    // The second word is the slot being shown: 1 is B, so the slot bytes that follow are those of
    // A, which is why selectSlotA below brings up 0.75 and "Other".
    const std::string tail = words({3, 1}) + byteString(slot) + entryRecord() + text("Shown");
    ASSERT_TRUE(rig.restore(u32(2) + tree + tail));
    EXPECT_EQ(rig.gain(), 0.25f);
    EXPECT_EQ(rig->presetName(), "Shown");
    EXPECT_TRUE(rig.component.isChanged()) << "no listed preset";
    // The tail must come back byte for byte. The tree between the version and the tail is not
    // compared here.
    EXPECT_THAT(rig.state(), testing::AllOf(testing::StartsWith(u32(2)), testing::EndsWith(tail)));

    ASSERT_TRUE(rig->selectSlotA());
    EXPECT_EQ(rig.gain(), 0.75f);
    EXPECT_EQ(rig->presetName(), "Other");
    EXPECT_TRUE(rig.component.isChanged());
}

TEST_F(SoundContainerPresets, ReadOlderStateRecords) {
    // The ten bytes are no slot that could be read. They have to be skipped by their length so
    // that the entry behind them is found, and the last check shows that they are dropped.
    const std::string oldSlots = words({2, 0}) + byteString("0123456789");
    // This older form names the file by a URL, so "%20" has to come back as a space in the path.
    ASSERT_TRUE(rig.restore(u32(2) + tree + oldSlots + entryRecord(fileReference("file:///a/b%20c.qvfx")) + text("X")));
    EXPECT_EQ(rig->currentEntry().path, "/a/b c.qvfx");
    EXPECT_EQ(rig->currentEntry().index, 5U);

    // A version 1 record has no entry, only the name. The rig keeps the entry it had from the
    // restore above, which is why "Lead" is still expected.
    ASSERT_TRUE(rig.restore(u32(1) + tree + oldSlots + text("No entry")));
    EXPECT_EQ(rig->presetName(), "No entry");
    EXPECT_EQ(rig->currentEntry().name, "Lead");
    EXPECT_THAT(rig.state(), testing::HasSubstr(words({3, 0, 0}) + u8(0) + text("Lead"))) << "no slot was taken";
}

TEST_F(SoundContainerPresets, RefuseDamagedStateRecordsWithoutApplyingAnyOfThem) {
    const std::string end = entryRecord() + text("Shown");
    // None of the records below holds 0.5, so a record applied in part would show in the gain.
    rig.setGain(0.5f);
    // One defect each, in this order: record version 0, slot version 0, a shown slot of 2 where 0
    // and 1 exist, a slot length beyond the end, a name length beyond the end, a sound state that
    // cannot be read, and a preset without children.
    for (const std::string& record : {
             u32(0) + tree + words({3, 0, 0}) + end,
             u32(2) + tree + words({0, 0, 0}) + end,
             u32(2) + tree + words({3, 2, 0}) + end,
             u32(2) + tree + words({3, 0, 0xFFFFFFFF}) + end,
             u32(2) + tree + words({3, 0, 0}) + entryRecord() + u32(0x7FFFFFFF),
             u32(2) + presetFile("Any", u32(9)) + words({3, 0, 0}) + end,
             u32(2) + rootHolding(record(presetFrame())) + words({3, 0, 0}) + end,
         }) {
        EXPECT_FALSE(rig.restore(record));
        EXPECT_EQ(rig.gain(), 0.5f);
        EXPECT_EQ(rig->presetName(), "");
        EXPECT_THAT(rig.host.messages, IsEmpty()) << "no controller assignments";
        // After a refusal the rig must still write a state that a fresh one accepts.
        EXPECT_TRUE(PresetRig().restore(rig.state()));
    }

    // The slot lacks its last byte, but its length prefix agrees with what is there, so the record
    // as a whole is accepted. The damage comes out when slot B is entered, and that has to fail
    // without touching the shown sound, name or entry.
    ASSERT_TRUE(rig.restore(u32(2) + tree + words({3, 0}) + byteString(slot.substr(0, slot.size() - 1)) + end));
    EXPECT_FALSE(rig->selectSlotB());
    EXPECT_EQ(rig.gain(), 0.25f);
    EXPECT_EQ(rig->presetName(), "Shown");
    EXPECT_EQ(rig->currentEntry().name, "Lead");
    EXPECT_TRUE(rig.component.isChanged()) << "as the record left it";
}

TEST_F(SoundContainerPresets, OfAFileWithSeveralAreEachLoadedAndSavedInTheirOwnPlace) {
    // Presets made with 7 stand for another application's and those made with 29 for our own.
    // Three are in the file, but only the two of ours are listed.
    const std::string foreign = presetOf(7, "foreign preset 1", componentState(0.5f), true);
    const std::string first = presetOf(29, "first own preset", componentState(0.25f));
    const std::string second = presetOf(29, "second own one 2", componentState(0.75f));
    const fs::path bank = library.userFile("Bank");
    writeFile(bank, root({child(0, foreign), child(1, first), child(2, second)}));
    ASSERT_TRUE(library.database.rescan());
    ASSERT_EQ(library.database.userList().size(), 2U);

    // Finds the row by UUID, as both rows share one path. A lambda that returns a value cannot use
    // ASSERT, so a missing row gives nullopt, which equals no gain and fails the caller's check.
    const auto loadedGain = [&](const std::string& id) {
        const auto rows = library.database.userList();
        const auto row = std::ranges::find(rows, uuidOf(id), &Preset::uuid);
        EXPECT_NE(row, rows.end()) << id;
        return row != rows.end() && rig->loadPresetEntry(*row) ? std::optional(rig.gain()) : std::nullopt;
    };
    EXPECT_EQ(loadedGain("first own preset"), 0.25f);
    EXPECT_EQ(loadedGain("second own one 2"), 0.75f);
    EXPECT_EQ(rig->currentEntry().uuid, uuidOf("second own one 2"));
    // The state record has to carry the second preset's sound, not that of the first one in its
    // file.
    const PresetRig project;
    ASSERT_TRUE(project.restore(rig.state()));
    EXPECT_EQ(project.gain(), 0.75f);

    rig.setGain(1);
    const fs::path copy = library.userFile("Copy");
    // Saves the same sound twice: over the file it came from, where the neighbours must stay, and
    // under a new name, where they must not come along.
    for (const fs::path& path : {bank, copy}) {
        std::vector<Preset> rows;
        ASSERT_TRUE(rig->savePreset(path, rows, true));
        ASSERT_EQ(rows.size(), path == bank ? 2U : 1U) << "a new file holds the saved sound alone";
        EXPECT_EQ(rows.front().uuid, uuidOf("second own one 2")) << "the saved sound comes first";
        // Bytes, so that a failure does not print them all.
        const std::string saved = readFile(path);
        const auto holds = [&](const std::string& part) { return saved.find(part) != std::string::npos; };
        EXPECT_EQ(holds(foreign), path == bank) << path;
        EXPECT_EQ(holds(first), path == bank) << path;
        // The second preset's old bytes are gone from both files, since its gain went from 0.75 to
        // 1.
        EXPECT_FALSE(holds(second)) << path;
    }
    EXPECT_EQ(loadedGain("first own preset"), 0.25f);
    // The copy has the same UUID as the preset in the bank. Either row may be met first, and both
    // hold 1.
    EXPECT_EQ(loadedGain("second own one 2"), 1.0f);
    const PresetRig reader;
    ASSERT_TRUE(reader->loadPresetFile(copy));
    EXPECT_EQ(reader.gain(), 1.0f) << "the copy opens with the sound saved into it";

    // With a path and no UUID, the first preset of our own is taken, although the other
    // application's comes before it in the file.
    ASSERT_TRUE(rig->loadPresetFile(bank));
    EXPECT_EQ(rig.gain(), 0.25f) << "the first of our own, not the other application's";
    // A file with nothing of ours is refused, and the sound loaded before stays.
    writeFile(library.userFile("Strange"), rootHolding(foreign));
    EXPECT_FALSE(rig->loadPresetFile(library.userFile("Strange")));
    EXPECT_EQ(rig.gain(), 0.25f);
}

TEST_F(SoundContainerPresets, SavedOverTheirFileKeepWhatElseItHoldsNow) {
    const std::string foreign = presetOf(7, "foreign preset 1", componentState(0.5f), true);
    const std::string first = presetOf(29, "first own preset", componentState(0.25f));
    const std::string second = presetOf(29, "second own one 2", componentState(0.75f));
    const std::string later = presetOf(7, "added later on 3", componentState(0.125f));
    const fs::path bank = library.userFile("Bank");
    writeFile(bank, root({child(0, foreign), child(1, first), child(2, second)}));
    ASSERT_TRUE(library.database.rescan());
    const auto rows = library.database.userList();
    const auto row = std::ranges::find(rows, uuidOf("second own one 2"), &Preset::uuid);
    ASSERT_NE(row, rows.end());
    ASSERT_TRUE(rig->loadPresetEntry(*row));

    // Saves from the given session, then reads back through the row found at the start. That works
    // only if the preset keeps its UUID and its file through each save.
    const auto savedOver = [&](const PresetRig& session, float gain) {
        session.setGain(gain);
        std::vector<Preset> saved;
        EXPECT_TRUE(session->savePreset(bank, saved, false));
        PresetRig reader;
        EXPECT_TRUE(reader->loadPresetEntry(*row));
        EXPECT_EQ(reader.gain(), gain) << "in the row's own preset";
        return readFile(bank);
    };
    const auto holds = [](const std::string& file, const std::string& part) {
        return file.find(part) != std::string::npos;
    };

    // The project's record holds this preset alone, for the readers that take the first of ours.
    const PresetRig project;
    // This session never had the other presets in memory, so they survive its save only if they
    // are taken from the file at that time.
    ASSERT_TRUE(project.restore(rig.state()));
    const std::string afterProject = savedOver(project, 1);
    EXPECT_TRUE(holds(afterProject, foreign));
    EXPECT_TRUE(holds(afterProject, first));

    // Another application added a preset of its own since the file was loaded.
    writeFile(bank, root({child(0, foreign), child(1, first), child(2, second), child(3, later)}));
    // The rig loaded the bank before the fourth preset was added. A save from what it had read
    // then would lose that one.
    const std::string afterChange = savedOver(rig, 0.375f);
    EXPECT_TRUE(holds(afterChange, foreign));
    EXPECT_TRUE(holds(afterChange, first));
    EXPECT_TRUE(holds(afterChange, later));
    EXPECT_FALSE(holds(afterChange, second));

    const std::string theirs = presetOf(7, "only theirs at 4", componentState(0.5f));
    const fs::path strange = library.userFile("Strange");
    writeFile(strange, rootHolding(theirs));
    std::vector<Preset> saved;
    // There is no preset of ours here to replace, so the saved one is put beside the other
    // application's.
    ASSERT_TRUE(rig->savePreset(strange, saved, false));
    EXPECT_TRUE(holds(readFile(strange), theirs));
    PresetRig reader;
    ASSERT_TRUE(reader->loadPresetFile(strange));
    EXPECT_EQ(reader.gain(), 0.375f);
}

TEST_F(SoundContainerPresets, DeletedFromAFileWithOthersTakeOnlyThemselvesOut) {
    const std::string foreign = presetOf(7, "foreign preset 1", componentState(0.5f), true);
    const std::vector<std::string> ids{"own preset one 1", "own preset two 2", "own preset 3 333", "own preset 4 444"};
    std::vector<std::string> own;
    for (const std::string& id : ids)
        own.push_back(presetOf(29, id, componentState(static_cast<float>(own.size() + 1) / 8)));
    const fs::path bank = library.userFile("Bank");
    // A file of its own that none of the deletions may touch.
    library.write(library.userFile("Alone"));

    // Run with and without another application's preset, because that decides what happens to the
    // file when the last of ours goes.
    for (const bool withForeign : {true, false}) {
        std::vector<std::string> children;
        for (std::uint32_t key = 0; const std::string& preset : own)
            children.push_back(child(key++, preset));
        if (withForeign) children.push_back(child(9, foreign));
        writeFile(bank, root(children));
        ASSERT_TRUE(library.database.rescan());

        for (std::size_t deleted = 0; deleted < own.size(); ++deleted) {
            auto rows = library.database.userList();
            // The row of "Alone" is dropped, so that the count below is of the bank only: 4, 3, 2
            // and then 1.
            std::erase_if(rows, [&](const Preset& row) { return row.path != bank; });
            ASSERT_EQ(rows.size(), own.size() - deleted);
            // From the second on, so that the first and the last are each left for a while.
            const auto victim = std::ranges::find(rows, uuidOf(ids[(deleted + 1) % ids.size()]), &Preset::uuid);
            ASSERT_NE(victim, rows.end());
            ASSERT_TRUE(rig->loadPresetEntry(*victim));
            // Taken before the deletion. The gains are 1/8 to 4/8, each used once, so this value
            // tells the deleted preset from those left.
            const float deletedGain = rig.gain();
            ASSERT_TRUE(rig->deleteCurrentPreset());

            const bool last = deleted + 1 == own.size();
            // The file goes with its last preset. One of another application's keeps it in place
            // even when none of ours is left.
            EXPECT_EQ(fs::exists(bank), withForeign || !last) << deleted;
            if (fs::exists(bank)) {
                EXPECT_EQ(readFile(bank).find(foreign) != std::string::npos, withForeign);
            }
            EXPECT_TRUE(fs::exists(library.userFile("Alone")));
            // Each row still listed must load the very preset it names. A row left over from the
            // deleted one, or one that leads to a neighbour, fails here.
            for (const Preset& row : library.database.userList()) {
                if (row.path != bank) continue;
                PresetRig reader;
                ASSERT_TRUE(reader->loadPresetEntry(row));
                EXPECT_NE(reader.gain(), deletedGain) << "a row of the deleted preset is listed still";
                EXPECT_EQ(reader->currentEntry().uuid, row.uuid);
            }
        }
    }
}

// Another host deletes the preset that this one is on, or someone writes its file anew without it, and this host saves
// under the file's name.
TEST_F(SoundContainerPresets, SavedOverTheirFileAfterTheyLeftItGoBackIntoItAndReplaceNoOther) {
    const std::string one = presetOf(29, "own preset one 1", componentState(0.125f));
    const std::string two = presetOf(29, "own preset two 2", componentState(0.25f));
    const std::string three = presetOf(29, "own preset 3 333", componentState(0.375f));
    const fs::path bank = library.userFile("Bank");
    // An ASSERT inside one of these functions leaves that function alone, not the test, which then
    // goes on to the checks below.
    const struct {
        const char* going;
        std::function<void(const Preset&)> go;
    } cases[] = {
        {"deleted by another host", [](const Preset& second) { ASSERT_EQ(deletedByAnotherHost(second), 0); }},
        {"file written anew",
         [&](const Preset&) {
             // The order is turned round as well, so a preset found by its old place in the file
             // would be the wrong one.
             writeFile(bank, root({child(0, three), child(1, one)}));
         }},
    };
    for (const auto& [going, go] : cases) {
        SCOPED_TRACE(going);
        writeFile(bank, root({child(0, one), child(1, two), child(2, three)}));
        ASSERT_TRUE(library.database.rescan());
        const auto rows = library.database.userList();
        const auto second = std::ranges::find(rows, uuidOf("own preset two 2"), &Preset::uuid);
        ASSERT_NE(second, rows.end());
        ASSERT_TRUE(rig->loadPresetEntry(*second));
        // Edited before the preset leaves the file, so the rig has a sound to save that exists
        // nowhere else.
        rig.setGain(0.75f);
        go(*second);

        std::vector<Preset> saved;
        // The UUID is no longer in the file, but the sound came from this path. It has to be added
        // again instead of taking the place of one of the two that remain.
        ASSERT_TRUE(rig->savePreset(bank, saved, true));
        const std::string file = readFile(bank);
        EXPECT_NE(file.find(one), std::string::npos) << "the first preset as it was";
        EXPECT_NE(file.find(three), std::string::npos) << "the third preset as it was";
        EXPECT_EQ(saved.size(), 3U);
        ASSERT_FALSE(saved.empty());
        EXPECT_EQ(saved.front().uuid, uuidOf("own preset two 2"));
        for (const auto& [id, gain] :
             {std::pair{"own preset one 1", 0.125f}, {"own preset two 2", 0.75f}, {"own preset 3 333", 0.375f}}) {
            const PresetRig reader;
            // Path and UUID are enough to load an entry. The UUID is compared afterwards, so that
            // another preset loaded in its stead would not pass.
            ASSERT_TRUE(
                reader->loadPresetEntry({.isFactory = false, .isEmpty = false, .path = bank, .uuid = uuidOf(id)}));
            EXPECT_EQ(reader->currentEntry().uuid, uuidOf(id));
            EXPECT_EQ(reader.gain(), gain) << id;
        }
    }
}

TEST_F(SoundContainerPresets, SavedWhileAnotherProcessDeletesThemLeaveTheOtherPresetsOfTheFileAsTheyWere) {
    // Which process comes first is up to the scheduler, so the race is run several times, each
    // time from a newly written file.
    constexpr int rounds = 10;
    const std::string one = presetOf(29, "own preset one 1", componentState(0.125f));
    const std::string two = presetOf(29, "own preset two 2", componentState(0.25f));
    const std::string three = presetOf(29, "own preset 3 333", componentState(0.375f));
    const fs::path bank = library.userFile("Bank");
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        writeFile(bank, root({child(0, one), child(1, two), child(2, three)}));
        ASSERT_TRUE(library.database.rescan());
        const auto rows = library.database.userList();
        const auto second = std::ranges::find(rows, uuidOf("own preset two 2"), &Preset::uuid);
        ASSERT_NE(second, rows.end());

        // Both hosts are on the preset before either acts; they act once the parent closes the pipe.
        int start[2];
        // Used only as a starting signal: nothing is written, and the end of the pipe is what both
        // children wait for.
        ASSERT_EQ(pipe(start), 0);
        const auto host = [&](const std::function<bool(const PresetRig&)>& act) {
            const pid_t child = fork();
            if (child != 0) return child;
            // Each child gives up its copy of the write end. Otherwise its own read would never
            // return.
            close(start[1]);
            bool done = false;
            try {
                const PresetRig instance;
                if (instance->loadPresetEntry(*second)) {
                    instance.setGain(0.75f);
                    char ignored = 0;
                    // A result of 0 means that the parent and both children have closed the write
                    // end. Only then does the host act, with the preset already loaded and edited.
                    done = read(start[0], &ignored, 1) == 0 && act(instance);
                }
            } catch (...) {
            }
            std::_Exit(done ? 0 : 1);
        };
        // Both have to succeed in either order. A save after the deletion puts the second preset
        // back and a deletion after the save takes it out, so nothing is checked about the second
        // preset itself.
        const pid_t hosts[] = {host([&](const PresetRig& saver) {
                                   std::vector<Preset> saved;
                                   return saver->savePreset(bank, saved, false);
                               }),
                               host([](const PresetRig& deleter) { return deleter->deleteCurrentPreset(); })};
        close(start[0]);
        // This lets both hosts go. It has to come after both forks and before the waits, which
        // would otherwise never end.
        close(start[1]);
        for (const pid_t child : hosts) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const std::string file = readFile(bank);
        EXPECT_NE(file.find(one), std::string::npos) << "the first preset as it was";
        EXPECT_NE(file.find(three), std::string::npos) << "the third preset as it was";
    }
}

// "Save As" with the name of a file that holds several presets, from a sound of another file.
TEST_F(SoundContainerPresets, SavedUnderTheNameOfAFileTheyNeverCameFromReplaceItsPresets) {
    const std::string foreign = presetOf(7, "foreign preset 1", componentState(0.5f), true);
    const fs::path bank = library.userFile("Bank");
    writeFile(bank, root({child(0, presetOf(29, "own preset one 1", componentState(0.125f))), child(1, foreign),
                          child(2, presetOf(29, "own preset two 2", componentState(0.25f)))}));
    library.write(library.userFile("Lead"), 0.375f);
    ASSERT_TRUE(library.database.rescan());
    ASSERT_TRUE(rig->loadPresetFile(library.userFile("Lead")));
    // The bank has never held this UUID, which is what sets this case apart from a preset that
    // goes back into its own file.
    const SOUND::Uuid lead = rig->currentEntry().uuid;

    std::vector<Preset> saved;
    ASSERT_TRUE(rig->savePreset(bank, saved, true));
    // Both of our presets there give way to the one saved, so three presets become two, of which
    // one is ours.
    ASSERT_EQ(saved.size(), 1U);
    EXPECT_EQ(saved.front().uuid, lead);
    EXPECT_NE(readFile(bank).find(foreign), std::string::npos) << "another application's preset stays";
    const PresetRig reader;
    ASSERT_TRUE(reader->loadPresetFile(bank));
    EXPECT_EQ(reader.gain(), 0.375f);
    // Counted without a rescan, so the save itself has to bring the list up to date.
    EXPECT_EQ(std::ranges::count(library.database.userList(), bank, &Preset::path), 1);
}

// The file holds three presets, and a host is on the second when its file is renamed, or when another host deletes it.
TEST_F(SoundContainerPresets, ThatCannotBeFoundInTheirFileAreNotSaidToBeDeleted) {
    const fs::path bank = library.userFile("Bank");
    const fs::path renamed = library.userFile("Renamed");
    // In the first case all three rows must turn up under the new name, in the second the two that
    // remain under the old one.
    const struct {
        const char* going;
        std::function<void(const Preset&)> go;
        fs::path file;
        std::size_t rowsLeft;
    } cases[] = {
        {"renamed", [&](const Preset&) { fs::rename(bank, renamed); }, renamed, 3},
        {"deleted by another host", [](const Preset& second) { ASSERT_EQ(deletedByAnotherHost(second), 0); }, bank, 2},
    };
    for (const auto& [going, go, file, rowsLeft] : cases) {
        SCOPED_TRACE(going);
        writeFile(bank, root({child(0, presetOf(29, "own preset one 1", componentState(0.125f))),
                              child(1, presetOf(29, "own preset two 2", componentState(0.25f))),
                              child(2, presetOf(29, "own preset 3 333", componentState(0.375f)))}));
        ASSERT_TRUE(library.database.rescan());
        const auto rows = library.database.userList();
        const auto second = std::ranges::find(rows, uuidOf("own preset two 2"), &Preset::uuid);
        ASSERT_NE(second, rows.end());
        ASSERT_TRUE(rig->loadPresetEntry(*second));
        go(*second);

        // The database still lists the preset from the scan above, so the deletion is tried and
        // has to report that it found nothing. A plain success would tell the user that the preset
        // is gone when it may sit in a renamed file.
        EXPECT_THAT([&] { rig->deleteCurrentPreset(); },
                    testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("Preset not found")));
        EXPECT_EQ(std::ranges::count(library.database.userList(), file, &Preset::path), rowsLeft) << "rescanned";
        // Clears the renamed file away so that its presets, with the same UUIDs, are not found in
        // the next case. When there is no such file, this does nothing.
        fs::remove(renamed);
    }
}

/// Saves the row's own preset over its file again and again, and counts the saves that were undone by the time the
/// file was read back.
int undoneSaves(const Preset& row, int saves) try {
    // Runs in a forked process. Results up to 100 count undone saves, and those from 101 on name
    // the step that failed.
    const PresetRig writer;
    if (!writer->loadPresetEntry(row)) return 101;
    int undone = 0;
    for (int save = 1; save <= saves; ++save) {
        // A new value for each save, and exact in a float: 1/256, 2/256 and so on. An older save
        // that comes back is therefore seen as a different gain.
        const float gain = static_cast<float>(save) / 256;
        writer.setGain(gain);
        std::vector<Preset> rows;
        if (!writer->savePreset(row.path, rows, false)) return 102;
        // A new rig each time, so that the gain comes from the file and not from the writer's
        // memory.
        const PresetRig reader;
        if (!reader->loadPresetEntry(row)) return 103;
        if (reader.gain() != gain) ++undone;
    }
    // Held to 100 to stay clear of the failure codes, and because an exit status keeps just the
    // low eight bits: 256 would read as 0.
    return std::min(undone, 100);
} catch (const std::exception&) {
    return 104;
}

TEST_F(SoundContainerPresets, SavedOverOneFileByTwoProcessesAtOnceKeepEverySave) {
    constexpr int savesEach = 150;
    const std::string foreign = presetOf(7, "foreign preset 1", componentState(0.5f), true);
    const fs::path bank = library.userFile("Bank");
    writeFile(bank, root({child(0, presetOf(29, "first own preset", componentState(0.25f))), child(1, foreign),
                          child(2, presetOf(29, "second own one 2", componentState(0.75f)))}));
    ASSERT_TRUE(library.database.rescan());
    const auto rows = library.database.userList();
    ASSERT_EQ(rows.size(), 2U);

    std::vector<pid_t> writers;
    // One writer for each of our two presets. They never change the same one, so an undone save
    // means that one process wrote back the other's preset as it had read it earlier.
    for (const Preset& row : rows) {
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) std::_Exit(undoneSaves(row, savesEach));
        writers.push_back(writer);
    }
    for (const pid_t writer : writers) {
        int status = 0;
        ASSERT_EQ(waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "saves undone by the other process (from 101: a save failed)";
    }
    for (const Preset& row : rows) {
        const PresetRig reader;
        ASSERT_TRUE(reader->loadPresetEntry(row));
        // Both writers end on 150/256, so each preset must hold 0.5859375 whichever process
        // finished last.
        EXPECT_EQ(reader.gain(), static_cast<float>(savesEach) / 256) << "the last save of each";
    }
    EXPECT_NE(readFile(bank).find(foreign), std::string::npos);
    // The bank is the one entry in the folder, so neither lock files nor half-written ones are
    // left there.
    EXPECT_EQ(std::ranges::distance(fs::directory_iterator(library.userFolder)), 1) << "no file left beside it";
}

TEST_F(SoundContainerPresets, SavedOverAFileThatAnotherProcessKeepsFailWithAMessage) {
    const fs::path file = library.userFile("Busy");
    library.write(file, 0.25f);
    const std::string before = readFile(file);
    // Held by this process itself. The save below asks for a lock of its own and must be refused
    // all the same.
    const auto other = GP::ReplacementLock::acquire(file, std::chrono::milliseconds(0));
    ASSERT_TRUE(other.lock);

    rig.setGain(0.5f);
    std::vector<Preset> rows;
    EXPECT_THAT([&] { rig->savePreset(file, rows, true); },
                testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("Another program is using")));
    // A save that fails must leave the file's bytes as they were.
    EXPECT_EQ(readFile(file), before);
}

// Another process has stopped halfway through saving a new preset, as one that a debugger holds does.
TEST_F(SoundContainerPresets, SavedUnderANewNameAreHeldUpOnlyByASaveOfThatName) {
    // The lock is on a name that has no file yet, and the next check shows that taking it does not
    // create one.
    const SaveUnderWay stalled(library.userFile("Stalled"));
    ASSERT_TRUE(stalled.holds);
    ASSERT_FALSE(fs::exists(library.userFile("Stalled")));

    rig.setGain(0.5f);
    std::vector<Preset> rows;
    EXPECT_TRUE(rig->savePreset(library.userFile("Other"), rows, true));
    EXPECT_THAT(library.namesIn(library.database.userList()), ElementsAre("Other"));
    // The message is not the one for a file that exists, since here there is only a save in
    // progress and no file in use.
    EXPECT_THAT([&] { rig->savePreset(library.userFile("Stalled"), rows, true); },
                testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("Another program is saving a preset")));
    EXPECT_FALSE(fs::exists(library.userFile("Stalled")));
}

TEST_F(SoundContainerPresets, ThatWereRenamedAreRewrittenByTheScanOnlyWhileNoSaveHoldsTheirFile) {
    // The name inside the file differs from the file's own name, as after a rename outside the
    // program. The scan brings the two together by writing the file anew.
    const std::string old = presetFile("Old", componentState(0.25f));
    const fs::path file = library.userFile("New");
    writeFile(file, old);
    {
        // The inner scope ends the other process, and with it the lock, before the second scan.
        const SaveUnderWay save(file);
        ASSERT_TRUE(save.holds);
        ASSERT_TRUE(library.database.rescan());
        EXPECT_EQ(readFile(file), old) << "written over while another process saved";
        // The row has the new name even when the file could not be rewritten, so the list does not
        // depend on the lock.
        EXPECT_THAT(library.namesIn(library.database.userList()), ElementsAre("New"));
    }
    ASSERT_TRUE(library.database.rescan());
    EXPECT_THAT(readFile(file), testing::HasSubstr(text("New")));
}

TEST_F(SoundContainerPresets, ThatAreUnusableDoNotSpoilLaterSaves) {
    library.fill({"One"}, {});
    ASSERT_TRUE(rig->loadFirstPreset());
    // This preset has its description but no sound state, so it can be read as a file but not
    // loaded.
    writeFile(library.userFile("Hollow"), rootHolding(record(presetFrame(), {child(0, soundInfoItem("Hollow"))})));
    EXPECT_FALSE(rig->loadPresetFile(library.userFile("Hollow")));

    // The refused file must leave nothing behind in the rig. Its state is still that of "One" and
    // can be restored elsewhere.
    const PresetRig other;
    ASSERT_TRUE(other.restore(rig.state()));
    EXPECT_EQ(other->presetName(), "One");
}

TEST_F(SoundContainerPresets, AreSavedWithTheProductsMetadataAndWithoutTheFactoryFlag) {
    std::string flagged = presetFile("One", componentState(0.25f));
    // The flag is set by exchanging the frame's bytes. If the frame were not found, replace would
    // throw, so the test cannot run on an unflagged file unnoticed.
    flagged.replace(flagged.find(presetFrame()), presetFrame().size(), presetFrame(true));
    writeFile(library.factoryFile("One"), flagged);
    ASSERT_TRUE(rig->loadPresetFile(library.factoryFile("One")));
    std::vector<Preset> rows;
    ASSERT_TRUE(rig->savePreset(library.userFile("Mine"), rows, true));
    EXPECT_THAT(library.namesIn(library.database.userList()), ElementsAre("Mine"));

    // Read through the repository and not through a rig, to see what was written instead of what
    // the preset manager makes of it.
    const auto file = createRepository();
    ASSERT_TRUE(isSuccess(file->readFile(library.userFile("Mine"))));
    const SOUND::SoundMetadata& metadata = *file->soundMetadata(findOrCreatePreset(*file));
    // Named after the file it was saved to, not after "One", the preset it came from.
    EXPECT_EQ(metadata.soundName, "Mine");
    EXPECT_THAT(metadata.bankPath, ElementsAre("Bank"));
    EXPECT_THAT(metadata.attributeTable, ElementsAre(Pair("Delay", ElementsAre(testing::Key("Echo")))));
    EXPECT_EQ(metadata.deviceTypeFlags, 2U);
}

// The record holds no mark of its own, so a restore compares the sound with the preset that the project names.
TEST_F(SoundContainerPresets, ComeBackFromAProjectMarkedAsChangedJustWhenTheSoundDiffersFromTheirPreset) {
    library.fill({"One", "Two"}, {"Lead"});
    // The fourth case adds 3e-7 to 0.125, about twenty float steps. The live rig calls that
    // changed, but the comparison after a restore lets so small a difference pass.
    const struct {
        fs::path file;
        float presetGain;
        std::function<void(const PresetRig&)> edit;
        bool changed;
    } cases[] = {
        {library.factoryFile("Two"), 2.0f / 16, [](const PresetRig&) {}, false},
        {library.factoryFile("Two"), 2.0f / 16, [](const PresetRig& edited) { edited.setGain(0.5f); }, true},
        {library.userFile("Lead"), 9.0f / 16, [](const PresetRig& edited) { edited.setGain(0.5f); }, true},
        {library.factoryFile("Two"), 2.0f / 16, [](const PresetRig& edited) { edited.setGain(2.0f / 16 + 3e-7f); },
         false},
        {library.factoryFile("Two"), 2.0f / 16, [](const PresetRig& edited) { edited.component["B"].setValue(true); },
         false},
    };
    for (const auto& [file, presetGain, edit, changed] : cases) {
        SCOPED_TRACE(testing::Message() << file << " changed " << changed);
        const PresetRig saved;
        ASSERT_TRUE(saved->loadPresetFile(file));
        edit(saved);
        // Checks the live mark before the project is saved. It is set for the tiny edit as well,
        // where changed is false but the gains are not equal.
        ASSERT_EQ(saved.component.isChanged(), changed || saved.gain() != presetGain);

        const PresetRig reopened;
        // Another preset is loaded first, so that values or a mark left over from it would show
        // after the restore.
        ASSERT_TRUE(reopened->loadPresetFile(library.factoryFile("One")));
        ASSERT_TRUE(reopened.restore(saved.state()));
        EXPECT_EQ(reopened.component.isChanged(), changed);
        EXPECT_EQ(reopened.gain(), saved.gain());
        EXPECT_EQ(reopened.component["G"].getLoadedOrDefault<float>(), presetGain) << "what a double click goes to";
    }

    // A sound whose preset cannot be found is not that preset, edited or not, and has no values of it to return to.
    const std::function<void(const fs::path&)> goings[] = {
        [](const fs::path& file) { fs::remove(file); },
        [](const fs::path& file) { fs::rename(file, file.parent_path() / "Renamed.qvfx"); },
    };
    for (const auto& go : goings) {
        for (const bool edited : {true, false}) {
            // Written again on each pass, because the pass before removed or renamed the file.
            library.fill({}, {"Lead"});
            const PresetRig saved;
            ASSERT_TRUE(saved->loadPresetFile(library.userFile("Lead")));
            if (edited) saved.setGain(0.5f);
            go(library.userFile("Lead"));
            library.database.rescan();
            const PresetRig reopened;
            ASSERT_TRUE(reopened.restore(saved.state()));
            // Holds for the unedited sound too: without the preset's file there is nothing to
            // compare it with.
            EXPECT_TRUE(reopened.component.isChanged()) << edited;
            EXPECT_EQ(reopened.gain(), saved.gain());
            EXPECT_EQ(loadedGain(reopened), defaultGain()) << "what a double click goes to";
            EXPECT_EQ(reopened->presetName(), "Lead");
            // Removes what the second function left, so that the next pass starts without it.
            // After a plain removal there is nothing to delete.
            fs::remove(library.userFolder / "Renamed.qvfx");
        }
    }
}

TEST_F(SoundContainerPresets, EnteredCompareSlotsAreMarkedAgainstTheirPresetAsItsFileHoldsIt) {
    library.fill({"One"}, {"Lead", "Pad"});
    ASSERT_TRUE(rig->loadPresetFile(library.userFile("Lead")));
    rig.setGain(0.5f);
    // The call reports that B had nothing to load, yet B becomes the slot in use: "Pad" is loaded
    // into it, and A keeps the edited "Lead".
    EXPECT_FALSE(rig->selectSlotB()) << "never filled";
    ASSERT_TRUE(rig->loadPresetFile(library.userFile("Pad")));

    ASSERT_TRUE(rig->selectSlotA());
    EXPECT_EQ(rig.gain(), 0.5f);
    EXPECT_TRUE(rig.component.isChanged());
    // 9/16 is the gain in Lead's file. The edit to 0.5 comes back with the slot as a change to
    // that preset, not as the value to return to.
    EXPECT_EQ(loadedGain(rig), 9.0f / 16) << "the edit is no preset of its own";
    ASSERT_TRUE(rig->selectSlotB());
    EXPECT_FALSE(rig.component.isChanged());
    EXPECT_EQ(loadedGain(rig), 10.0f / 16);
    ASSERT_TRUE(rig->selectSlotA());
    // Taken while A is shown, so "Pad" is in the record only as the content of slot B.
    const std::string project = rig.state();

    // Before the project is reopened, another instance saves over the preset of the slot that is not shown.
    {
        const PresetRig other;
        ASSERT_TRUE(other->loadPresetFile(library.userFile("Pad")));
        other.setGain(0.75f);
        std::vector<Preset> rows;
        ASSERT_TRUE(other->savePreset(library.userFile("Pad"), rows, true));
    }
    const PresetRig reopened;
    ASSERT_TRUE(reopened.restore(project));
    EXPECT_TRUE(reopened.component.isChanged());
    EXPECT_EQ(loadedGain(reopened), 9.0f / 16);
    ASSERT_TRUE(reopened->selectSlotB());
    // The sound is the one the project kept, 10/16, while the value to return to is the 0.75 now
    // in the file. Because the two differ, the slot is marked as changed although nobody edited it
    // here.
    EXPECT_EQ(reopened.gain(), 10.0f / 16);
    EXPECT_TRUE(reopened.component.isChanged()) << "Pad is not what it was";
    EXPECT_EQ(loadedGain(reopened), 0.75f);
}

// Another host deletes a preset that a project names, from a file that holds another one.
TEST_F(SoundContainerPresets, TakenOutOfTheirFileByAnotherProcessAreNotCurrentAndStandForNoOther) {
    const fs::path bank = library.userFile("Bank");
    writeFile(bank, root({child(0, presetOf(29, "first own preset", componentState(0.25f))),
                          child(1, presetOf(29, "second own one 2", componentState(0.75f)))}));
    ASSERT_TRUE(library.database.rescan());
    const auto rows = library.database.userList();
    const auto second = std::ranges::find(rows, uuidOf("second own one 2"), &Preset::uuid);
    ASSERT_NE(second, rows.end());
    ASSERT_TRUE(rig->loadPresetEntry(*second));
    // Edited so that it sounds like the first, which the file keeps.
    rig.setGain(0.25f);
    // The project names the second preset but sounds like the first. A restore that matched by
    // sound, or took the first of the file, would come out as unchanged.
    const std::string project = rig.state();

    ASSERT_EQ(deletedByAnotherHost(*second), 0);
    ASSERT_TRUE(library.database.rescan());
    // False and not an exception: the rescan has already taken the row out of the list, so there
    // is no current preset to delete.
    EXPECT_FALSE(rig->deleteCurrentPreset()) << "in the live project";

    const PresetRig reopened;
    ASSERT_TRUE(reopened.restore(project));
    EXPECT_TRUE(reopened.component.isChanged());
    EXPECT_EQ(loadedGain(reopened), defaultGain());
    EXPECT_FALSE(reopened->deleteCurrentPreset()) << "in the reopened project";

    // Neither of the two refused deletions may have taken the first preset in place of the missing
    // one.
    ASSERT_EQ(library.database.userList().size(), 1U);
    const PresetRig reader;
    ASSERT_TRUE(reader->loadPresetEntry(library.database.userList().front()));
    EXPECT_EQ(reader.gain(), 0.25f);
    EXPECT_EQ(reader->currentEntry().uuid, uuidOf("first own preset"));
}

TEST_F(SoundContainerPresets, TellTheHostOfTheirControllerAssignments) {
    const auto path = library.userFile("Knobs");
    library.write(path);
    const auto file = createRepository();
    ASSERT_TRUE(isSuccess(file->readFile(path)));
    file->controllerAssignments(findOrCreatePreset(*file))->pages.push_back({"Page", {}});
    ASSERT_TRUE(isSuccess(file->writeFile(path)));
    // Exactly one message, so a second one for the same load would fail the match.
    const auto toldOnce = ElementsAre(Pair(17, testing::StartsWith(words({1, 1, 1, 0}))));

    // Loads with a UUID made up on the spot, which stands for no preset in the file. The flush
    // that follows shows that this way of loading leaves nothing to tell the host.
    ASSERT_TRUE(dynamic_cast<QVSPresetManager&>(*rig.manager).loadPresetFileKeepHost(path, SOUND::Uuid::generate()));
    rig->flushControllerAssignments();
    // An ordinary load holds the message back until the next flush.
    ASSERT_TRUE(rig->loadPresetFile(path));
    EXPECT_THAT(rig.host.messages, IsEmpty());
    rig->flushControllerAssignments();
    // The second flush has nothing left to send.
    rig->flushControllerAssignments();
    EXPECT_THAT(rig.host.messages, toldOnce);

    const PresetRig other;
    // A restore needs no flush: the host is told within the call.
    ASSERT_TRUE(other.restore(rig.state()));
    EXPECT_THAT(other.host.messages, toldOnce) << "at once for a project";
}

} // namespace
} // namespace QV::TEST
