/*
 * Tries the preset database on real files: its set-up, the names it accepts, what a scan lists,
 * rewrites or removes, and how one steps through the result. The set-up cases configure the
 * process-wide database themselves and unconfigure it before the next round. The others take their
 * folders and database from a PresetLibrary, put files there, and compare the user and factory
 * lists in order after a scan. The last case scans on one thread while a manager steps through the
 * lists on another.
 */
#include "../sound/Layout.h"
#include "PresetLibrary.h"
#include "fxf/db/PresetFiles.h"
#include "gp/system/FileTypes.h"
#include "platform/os/File.h"
#include "support/ChildProcess.h"
#include "support/PrivateHome.h"

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <thread>

namespace QV::TEST {
namespace {

namespace fs = std::filesystem;
using namespace FXF::DB;
using namespace std::string_literals;
using namespace std::string_view_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

TEST(PresetSetUp, RegistersTheFileTypeAndCanBeDoneAgain) {
    GP::FileTypes::registerBuiltins();
    // An unknown format and two empty fields. Each is refused and leaves nothing configured, which
    // is why init fails as well.
    EXPECT_FALSE(PresetDatabase::configure({"P", "P", "V", "1", 0, static_cast<PresetFormat>(7)}));
    EXPECT_FALSE(PresetDatabase::configure({"", "P", "V", "1", 0, PresetFormat::SoundContainer}));
    EXPECT_FALSE(PresetDatabase::configure({"P", "P", "V", "", 0, PresetFormat::SoundContainer}));
    EXPECT_FALSE(PresetDatabase::instance().init({}));

    for (const auto& [format, plural, extension] : {std::tuple(PresetFormat::PresetStandard, "ZPXFX Presets", "zpxfx"),
                                                    std::tuple(PresetFormat::SoundContainer, "QVFX Presets", "qvfx")}) {
        ASSERT_TRUE(PresetDatabase::configure({"P", "P", "V", "1", 0, format}));
        EXPECT_EQ(PresetDatabase::presetFileType()->pluralName, plural);
        EXPECT_EQ(presetExtension(), extension);
        // The next round configures another format, so this one has to be withdrawn first.
        PresetDatabase::unconfigure();
    }
}

TEST(PresetSetUp, CreatesTheUserFolderWhenAskedAndTheFactoryFolderNever) {
    GP::FileTypes::registerBuiltins();
    for (const bool userContent : {false, true}) {
        ASSERT_TRUE(
            PresetDatabase::configure({"Mine", "Theirs", "V", "1", 0, PresetFormat::SoundContainer, userContent}));
        const fs::path folder = homeFolder() / "Documents/Quorvel" / (userContent ? "User Content/Mine" : "Mine");
        // Without leave to create it, a folder that is missing is reported as none, and the next
        // line makes sure that the question did not create it.
        EXPECT_EQ(PresetDatabase::defaultUserLocation(false), std::nullopt);
        EXPECT_FALSE(fs::exists(folder));
        EXPECT_EQ(PresetDatabase::defaultUserLocation(true), folder);
        EXPECT_TRUE(fs::is_directory(folder));
        EXPECT_EQ(PresetDatabase::defaultFactoryLocation(), std::nullopt);
        PresetDatabase::unconfigure();
    }
}

TEST(PresetNames, StayInsideTheirFolder) {
    const PresetLibrary library;
    // Empty or dots alone, climbing out, absolute, ending in a slash, holding a zero byte, or not
    // UTF-8. The sv suffix matters for "a\0b": as a plain C string it would end after the "a" and
    // be accepted.
    for (const auto name : {""sv, "."sv, ".."sv, "../x"sv, "a/../../x"sv, "/tmp/x"sv, "a/"sv, "a\0b"sv, "\xff"sv})
        EXPECT_EQ(presetFileIn("/f", name), std::nullopt) << name;
    EXPECT_EQ(presetFileIn("/f", "Bass/./Süß"), "/f/Bass/Süß.qvfx");
    // What follows the last dot is taken for an extension and replaced, so ".5" is lost.
    EXPECT_EQ(presetFileIn("/f", "Mix 1.5"), "/f/Mix 1.qvfx");

    const std::vector<Preset> rows{{.name = "Echo"}};
    EXPECT_FALSE(isPresetNameFree(rows, "Echo"));
    // Case counts: the two names are different files.
    EXPECT_TRUE(isPresetNameFree(rows, "echo"));
}

TEST(PresetScan, ListsFactoryPresetsInTheProductsOrder) {
    const PresetLibrary library(PresetFormat::SoundContainer, {"Zeta", "Missing", "Deep/Alpha", "Mix 1.5"});
    library.fill({"Mix 1", "Deep/Alpha", "Zeta", "Unasked"}, {});
    // Missing has no file and is skipped, while Unasked has one but is not in the product's list.
    // Mix 1.5 leads to the file Mix 1.qvfx, and so appears as Mix 1.
    EXPECT_THAT(library.namesIn(library.database.factoryList()), ElementsAre("Zeta", "Alpha", "Mix 1"));
    EXPECT_TRUE(library.database.hasTopLevelFactoryPresets());
}

TEST(PresetScan, SortsSubFoldersFirstAndThenByUtf16Units) {
    const PresetLibrary library;
    // The note's surrogates come before the full-width letter, whose code point is the lower one.
    library.fill({}, {"b", "Ａ", "Echo", "C", "z/Z", "🎵", "Echo 2"});
    const auto rows = library.database.userList();
    // Z comes from a sub-folder and leads. Capitals precede small letters. Echo 2 comes before
    // Echo because the names are compared with their extension, and a blank (0x20) sorts before a
    // dot (0x2E). The note begins with the unit 0xD83C, below the letter's 0xFF21.
    EXPECT_THAT(library.namesIn(rows), ElementsAre("Z", "C", "Echo 2", "Echo", "b", "🎵", "Ａ"));
    EXPECT_TRUE(presetEntryLess(rows[0], rows[1]));
    // An entry is not less than itself, as std::sort demands of its comparison.
    EXPECT_FALSE(presetEntryLess(rows[1], rows[1]));
}

TEST(PresetScan, GoesOnPastWhatIsNoPresetOrCannotBeRead) {
    for (const auto format : {PresetFormat::SoundContainer, PresetFormat::PresetStandard}) {
        const PresetLibrary library(format);
        library.fill({"Two"}, {"Good", "Locked/Hidden"});
        const std::string good = readFile(library.userFile("Good"));
        // A preset without its last byte, then names that are not UTF-8, empty, or with an
        // extension in capitals. Their contents are good, so only the name can rule them out.
        writeFile(library.userFile("Cut"), good.substr(0, good.size() - 1));
        writeFile(library.userFile("Latin\xe9"), good);
        writeFile(library.userFile(""), good);
        writeFile(library.userFolder / "Upper.QVFX", good);
        fs::create_directory(library.userFile("Folder"));
        // Leads back to the folder it lies in; a scan that followed it would list Good again,
        // level after level.
        fs::create_directory_symlink(library.userFolder, library.userFolder / "Loop");
        fs::create_symlink("nowhere", library.userFile("Dangling"));
        // Opening a pipe to read waits for a writer, and none comes here. The scan has to see what
        // it is before it opens it, or it hangs.
        ASSERT_EQ(mkfifo(library.userFile("Pipe").c_str(), 0600), 0);
        ASSERT_EQ(mkfifo(library.factoryFile("One").c_str(), 0600), 0);
        const Restricted locked(library.userFolder / "Locked", fs::perms::none);

        EXPECT_TRUE(library.database.rescan());
        EXPECT_THAT(library.namesIn(library.database.userList()), ElementsAre("Good"));
        EXPECT_THAT(library.namesIn(library.database.factoryList()), ElementsAre("Two"));
    }
}

TEST(PresetScan, TakesARenamedFilesNameAndRewritesOnlyTheUsers) {
    const PresetLibrary library;
    const std::string old = LAYOUT::presetFile("Old", "state");
    writeFile(library.factoryFile("One"), old);
    writeFile(library.userFile("New"), old);
    writeFile(library.userFile("Protected/Kept"), old);
    // The folder cannot be written, so no new file can be made beside the preset to replace it.
    // The preset is listed under its file's name all the same and keeps its old contents.
    const Restricted readOnly(library.userFolder / "Protected", fs::perms::owner_read | fs::perms::owner_exec);

    library.database.rescan();
    EXPECT_THAT(library.namesIn(library.database.factoryList()), ElementsAre("One"));
    EXPECT_THAT(library.namesIn(library.database.userList()), ElementsAre("Kept", "New"));
    // The file held the name Old; the scan has put the new one inside. The factory's file is
    // equally out of step, but must stay byte for byte.
    EXPECT_THAT(readFile(library.userFile("New")), HasSubstr(LAYOUT::text("New")));
    EXPECT_EQ(readFile(library.factoryFile("One")), old);
    EXPECT_EQ(readFile(library.userFile("Protected/Kept")), old);
}

TEST(PresetScan, RewritesNothingThroughALink) {
    const PresetLibrary library;
    library.fill({"One"}, {});
    const std::string original = readFile(library.factoryFile("One"));
    // The link's name differs from the preset's, which makes the scan rewrite an ordinary user
    // file. Here that would reach the factory's file.
    fs::create_symlink(library.factoryFile("One"), library.userFile("Favourite"));

    library.database.rescan();
    EXPECT_THAT(library.namesIn(library.database.userList()), ElementsAre("Favourite"));
    EXPECT_TRUE(readFile(library.factoryFile("One")) == original);
}

TEST(PresetScan, ListsEveryPresetOfAFileThatIsTheProductsOwn) {
    using namespace LAYOUT;
    const PresetLibrary library;
    // The foreign preset differs from this one in its frame alone, and the undescribed one lacks
    // the item with its name. Of the four children, the first and the last are listed.
    const std::string own = record(presetFrame(), {child(0, soundInfoItem("Many"))});
    const std::string undescribed = record(presetFrame());
    const std::string foreignFrame = frame(101, authorizationFrame, u8(0) + u32(30) + u32(1) + text("1.0.0.0"));
    const std::string foreign = record(foreignFrame, {child(0, soundInfoItem("Many"))});
    writeFile(library.userFile("Many"), root({child(0, own), child(1, foreign), child(2, undescribed), child(3, own)}));

    library.database.rescan();
    EXPECT_THAT(library.namesIn(library.database.userList()), ElementsAre("Many", "Many"));
}

TEST(PresetScan, RemovesWhatKilledSavesLeftAndNothingThatASaveOrAnotherProgramHolds) {
    const PresetLibrary library;
    const fs::path sub = library.userFolder / "Sub";
    const auto leftovers = [](const fs::path& folder) {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".tmp") names.insert(entry.path().filename());
        return names;
    };
    for (const fs::path& folder : {library.userFolder, sub}) {
        library.write(folder / "Kept.qvfx");
        // Over a preset, and under a new name.
        for (const char* name : {"Kept.qvfx", "Fresh.qvfx"}) {
            const pid_t saver = fork();
            ASSERT_GE(saver, 0);
            if (saver == 0) {
                // The file size limit kills the save half-way, before its sibling can take the file's name.
                const rlimit noCore{0, 0};
                // A write beyond 64 bytes raises SIGXFSZ, which ends the child in the middle of
                // the save.
                const rlimit quota{64, 64};
                setrlimit(RLIMIT_CORE, &noCore);
                setrlimit(RLIMIT_FSIZE, &quota);
                std::vector<Preset> rows;
                PresetRig().manager->savePreset(folder / name, rows, false);
                // Reached only if the save was not killed. The child then leaves without running
                // the test program's exit handlers, and the parent's check of the signal fails.
                std::_Exit(0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(saver, &status, 0), saver);
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
        }
        // One from the save over Kept and one from the save of Fresh.
        ASSERT_EQ(leftovers(folder).size(), 2U);
        EXPECT_FALSE(fs::exists(folder / "Fresh.qvfx")) << "nothing in the new preset's place";
    }

    // What the scan must leave: a save still writing, one just begun, and files that are not ours.
    const std::string writing = ".0f8c2d2e-5b1a-4c6e-9d3f-7a2b1c0e9f11.tmp";
    // The first two have the form of our own leftovers: a dot, an id in small letters, and .tmp.
    // The other three each miss it in some way, the last by its capitals alone.
    const std::string begun = ".1e2d3c4b-5a69-4788-9a0b-c1d2e3f40516.tmp";
    for (const std::string& name :
         {writing, begun, ".editor.tmp"s, "Notes.tmp"s, ".0F8C2D2E-5B1A-4C6E-9D3F-7A2B1C0E9F11.tmp"s})
        writeFile(sub / name, "x");
    // An hour old, except for the save just begun, which its recent time must protect. The one
    // still writing is made old too, so that its lock alone can save it.
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const fs::path& folder : {library.userFolder, sub})
        for (const std::string& name : leftovers(folder))
            if (name != begun) fs::last_write_time(folder / name, longAgo);
    // Must stay open until the scan is over, since closing the file gives up the lock.
    auto held = PLATFORM::File::open(sub / writing, PLATFORM::File::Access::Read);
    ASSERT_TRUE(held && held->lock(false) == PLATFORM::File::LockResult::Taken);

    ASSERT_TRUE(library.database.rescan());
    EXPECT_THAT(leftovers(library.userFolder), IsEmpty());
    // The killed saves are gone from both folders, and the five files written here remain, in the
    // order of a set: dots before letters, capitals before small ones.
    EXPECT_THAT(leftovers(sub),
                ElementsAre(".0F8C2D2E-5B1A-4C6E-9D3F-7A2B1C0E9F11.tmp", writing, begun, ".editor.tmp", "Notes.tmp"));
    EXPECT_THAT(library.namesIn(library.database.userList()), ElementsAre("Kept", "Kept"));
}

TEST(PresetScan, LeavesTheUserFolderAloneInsideTheValidator) {
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const PresetLibrary library;
    // The test program behaves as the validator when its own file bears that name. The copy
    // started below runs this same test and takes this branch, while the first process goes on
    // past it.
    if (self.filename() == "vst3validator") {
        library.fill({"One"}, {"Mine"});
        EXPECT_THAT(library.namesIn(library.database.factoryList()), ElementsAre("One"));
        EXPECT_THAT(library.database.userList(), IsEmpty());
        return;
    }
    fs::copy_file(self, library.root / "vst3validator");
    ChildProcess validator({library.root / "vst3validator", "--gtest_filter=*InsideTheValidator"});
    EXPECT_EQ(validator.wait(std::chrono::minutes(2)), 0) << validator.output();
    // A filter that matches nothing also exits with 0, so the output has to show that the test did
    // run.
    EXPECT_THAT(validator.output(), HasSubstr("PASSED  ] 1 test"));
}

TEST(PresetSteps, GoRoundBothListsInBothDirections) {
    using Names = PresetLibrary::Names;
    for (const auto& [factory, user] : std::vector<std::pair<Names, Names>>{
             {{"One", "Two"}, {"A", "B"}}, {{"One", "Two", "Three"}, {}}, {{}, {"A", "B"}}, {{}, {"A"}}}) {
        const PresetLibrary library;
        // With both lists still empty there is nothing to step to.
        EXPECT_FALSE(library.database.nextEntry({}) || library.database.previousEntry({}));
        library.fill(factory, user);
        Names ring = factory;
        ring.insert(ring.end(), user.begin(), user.end());

        // Neither start is in the lists: one is empty, the other has an unknown path. From both, a
        // step ahead gives the first entry and a step back the last.
        for (const Preset& start : {Preset{}, Preset{.isEmpty = false, .path = "/elsewhere.qvfx"}}) {
            Preset ahead = start;
            Preset behind = start;
            // One step more than there are entries, to see it wrap. With One, Two, A and B, ahead
            // goes One, Two, A, B, One, and behind goes B, A, Two, One, B.
            for (std::size_t step = 0; step <= ring.size(); ++step) {
                ahead = library.database.nextEntry(ahead).value();
                behind = library.database.previousEntry(behind).value();
                EXPECT_EQ(ahead.name, ring[step % ring.size()]);
                EXPECT_EQ(behind.name, ring.rbegin()[static_cast<std::ptrdiff_t>(step % ring.size())]);
            }
        }
    }
}

TEST(PresetLists, StayWholeWhileAnotherThreadRescans) {
    const PresetLibrary library;
    library.fill({"One"}, {"A", "B"});
    // Declared after the library, so it is stopped and joined before the library goes, even when
    // an assertion leaves the test early.
    const std::jthread scanner([&](const std::stop_token& stop) {
        for (int scan = 0; scan < 200 && !stop.stop_requested(); ++scan)
            library.database.rescan();
    });
    const PresetRig rig;
    for (int step = 0; step < 60; ++step) {
        ASSERT_TRUE(rig->loadNextPreset());
        // The steps must keep their order while the lists are being replaced: step 4 gives 4 % 3 =
        // 1, which is A. A list seen half-filled would skip a name or start again too soon.
        ASSERT_EQ(rig->presetName(), (std::array{"One", "A", "B"}[step % 3]));
    }
}

} // namespace
} // namespace QV::TEST
