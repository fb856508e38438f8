/*
 * Exercises a registry kept in JSON hive files, from types, scopes and rights to files that other
 * processes and text editors change at the same time. Most tests write a hive file directly, act
 * through a key or the product-wide functions, and then compare the file's bytes with the values
 * read back. Registry::shutdown lets go of what this process has read, so a test calls it to act
 * as a host that starts afresh. Forked children leave through _Exit, so that they do not run the
 * rest of the tests.
 */
#include "gp/registry/Registry.h"

#include "gp/registry/ATLRegistryImpl.h"
#include "gp/registry/RegistryKey.h"
#include "gp/registry/RegistrySwitches.h"
#include "gp/runtime/Module.h"
#include "support/Files.h"
#include "support/WaitUntil.h"

#include <gmock/gmock.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <list>

namespace QV::GP {
namespace {

using enum RegistryFlag;
using TEST::readFile;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StrEq;
using namespace std::string_literals;

struct EmptyHives : testing::Test {
    EmptyHives() {
        setProcessElevated(false);
        // Removing the whole folder also takes away lock files, kept changes and temporary files
        // that an earlier test left beside the hive.
        for (const Hive hive : {Hive::User, Hive::Machine})
            std::filesystem::remove_all(hiveFile(hive).parent_path());
    }

    // Replaces the whole hive file without going through the registry, as an outside program
    // would. The members are raw JSON, so a test can plant values that the registry itself would
    // not write.
    static void setProductValues(Hive hive, const std::string& members) {
        TEST::writeFile(hiveFile(hive), R"({"Software\\Quorvel\\Vantrel": {)" + members + "}}");
    }

    // A missing value and one that is no fitting number both come back as nullopt.
    std::optional<std::uint32_t> number(std::string_view name) const {
        std::uint32_t value = 0;
        return key.readDWORD(name, value) ? std::optional(value) : std::nullopt;
    }

    RegistryKey key;
};
using RegistryKeys = EmptyHives;
using ProductKeys = EmptyHives;
using Switches = EmptyHives;

TEST_F(RegistryKeys, WriteIntoTheUsersFileWhateverTheCase) {
    EXPECT_FALSE(key.openCompanyKey("Vantrel", RegistryKey::userRead));
    EXPECT_FALSE(key.openCompanyKey("Vantrel", Read | Create));
    ASSERT_TRUE(key.openCompanyKey("Vantrel", RegistryKey::userWrite));
    EXPECT_TRUE(key.writeDWORDValue("Größe", 100));
    // Key paths match whatever their case, so this opens the key just made and not a second one.
    ASSERT_TRUE(key.open("SOFTWARE\\quorvel\\VANTREL", CurrentUser | ReadWrite));
    // The match on names goes beyond ASCII, as ö meets Ö. The value changes from 100 to 150 but
    // keeps the spelling it was first given.
    EXPECT_TRUE(key.writeDWORDValue("grÖße", 150));
    EXPECT_TRUE(key.writeDWORD("On", true));
    // The single byte 0xFF is not valid UTF-8. It is dropped, and the rest of the text is kept.
    EXPECT_TRUE(key.writeString("Name", "Zo\xFFë"));

    // Values come out sorted by name, not in the order they were written, and true is stored as 1.
    EXPECT_EQ(readFile(std::getenv("XDG_CONFIG_HOME") + std::string("/Quorvel/registry.json")), R"({
    "Software\\Quorvel\\Vantrel": {
        "Größe": 150,
        "Name": "Zoë",
        "On": 1
    }
}
)");
    // The file holds only the longer path, yet its parent opens as a key. "Quor" is merely the
    // beginning of a name and does not.
    ASSERT_TRUE(key.open("Software\\Quorvel", RegistryKey::userRead));
    EXPECT_FALSE(key.writeDWORD("On", true));
    EXPECT_FALSE(key.open("Software\\Quor", RegistryKey::userRead));
}

TEST_F(RegistryKeys, ReadOnlyValuesOfTheRightType) {
    // 4294967296 is one more than 32 unsigned bits hold, and -2147483649 is one less than 32
    // signed bits hold. Numbers between these are accepted.
    setProductValues(Hive::User,
                     R"("text": "7", "wide": 4294967296, "deep": -2147483649, "list": [1], "minus": -2, "number": 7)");
    ASSERT_TRUE(key.openCompanyKey("Vantrel", RegistryKey::userWrite));
    for (const char* name : {"text", "wide", "deep", "list", "missing"})
        EXPECT_FALSE(number(name)) << name;
    // A negative number is read as its 32-bit two's complement: 4294967296 - 2 is 0xFFFFFFFE.
    EXPECT_EQ(number("minus"), 0xFFFFFFFE);
    std::string text = "unchanged";
    EXPECT_FALSE(key.readString("number", text));
    EXPECT_EQ(text, "unchanged");

    // A write puts out the whole file again, so it must carry along values of types that the
    // registry does not read.
    key.writeDWORD("other", false);
    EXPECT_THAT(readFile(hiveFile(Hive::User)), HasSubstr("list"));
}

TEST_F(RegistryKeys, SearchTheUserThenBothMachineViews) {
    using enum RegistryValueInfo::Kind;
    setProductValues(Hive::User, R"("a": 1)");
    setProductValues(Hive::Machine, R"("a": 2, "b": "x")");
    setProductValues(Hive::Machine32, R"("b": 3)");
    ASSERT_TRUE(key.openCompanyKey("Vantrel", Read | SearchAll));
    EXPECT_EQ(number("a"), 1);
    // The machine's "b" is text, so the search for a number goes past it to the 32-bit view and
    // finds 3.
    EXPECT_EQ(number("b"), 3);

    ASSERT_TRUE(key.openCompanyKey("Vantrel", Read | SearchAll | MachineOnly));
    std::vector<RegistryValueInfo> values;
    // Listing does not hide a name that was already found: "b" appears once for each hive that has
    // it.
    EXPECT_TRUE(key.enumerateValues(values));
    EXPECT_THAT(values,
                ElementsAre(RegistryValueInfo{"a", Number, Hive::Machine}, RegistryValueInfo{"b", Text, Hive::Machine},
                            RegistryValueInfo{"b", Number, Hive::Machine32}));
}

TEST_F(RegistryKeys, ChangeTheMachineOnlyWhenElevated) {
    EXPECT_FALSE(key.openCompanyKey("Vantrel", LocalMachine | Create));
    EXPECT_FALSE(key.openCompanyKey("Vantrel", LocalMachine | Create | Elevated)) << "no server is installed";
    setProcessElevated(true);
    // View32 chooses the separate file registry32.json, which is where the text is looked for
    // below.
    ASSERT_TRUE(key.openCompanyKey("Vantrel", LocalMachine | Create | Elevated | View32));
    EXPECT_TRUE(key.writeString("Locale", "DEU"));
    EXPECT_THAT(readFile(std::getenv("XDG_CONFIG_DIRS") + std::string("/Quorvel/registry32.json")), HasSubstr("DEU"));
}

TEST_F(RegistryKeys, NeverOverwriteAFileThatDoesNotParse) {
    ASSERT_TRUE(key.openCompanyKey("Vantrel", RegistryKey::userWrite));
    // A NUL once ended the text for the parser, which took what came before it for the whole file.
    for (const std::string& damaged :
         {R"({"Software": {"a": 1},)"s, "[]"s, R"({"Software": 1})"s, "{\"Software\": {\"a\": 1}}\0junk"s}) {
        TEST::writeFile(hiveFile(Hive::User), damaged);
        // This key was opened while the hive could still be used, so the refusal shows that a
        // write looks at the file again. The next line tries a fresh opening.
        EXPECT_FALSE(key.writeDWORD("On", true));
        EXPECT_FALSE(RegistryKey().openCompanyKey("Vantrel", RegistryKey::userWrite));
        EXPECT_EQ(readFile(hiveFile(Hive::User)), damaged);
    }
}

// A depth of 3 gives [[[]]], so the innermost empty list counts as a level.
std::string nestedLists(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

TEST_F(RegistryKeys, TakeAFileNestedTooDeepForOneThatDoesNotParse) {
    // Once a stack overflow, and once a first write that made a 6 KB file 36 MB.
    for (const std::size_t depth : {100'000, 3'000}) {
        // With each bracket on its own line and four spaces a level, depth 3,000 would need about
        // 2 × 4 × 3,000² / 2 = 36 million spaces. That is why the shallower file must be refused
        // too, although it need not exhaust the stack.
        const std::string deep = R"({"Software\\Other": {"list": )" + nestedLists(depth) + "}}";
        TEST::writeFile(hiveFile(Hive::User), deep);
        Registry::init("Vantrel");
        std::string text;
        EXPECT_FALSE(Registry::readString("UserName", "default", text, RegistryScope::User));
        Registry::shutdown();
        EXPECT_FALSE(key.openCompanyKey("Vantrel", RegistryKey::userWrite));
        EXPECT_EQ(readFile(hiveFile(Hive::User)), deep);
    }
}

TEST_F(RegistryKeys, WriteAHandEditedFileAtNoMoreThanTwiceItsSize) {
    // Sixty levels are within what the parser takes, so this file is rewritten and not refused.
    const std::string edited = R"({"Software\\Other":{"list":)" + nestedLists(60) + R"(,"a":[1,2,{"b":[3]}]}})";
    TEST::writeFile(hiveFile(Hive::User), edited);
    ASSERT_TRUE(key.openCompanyKey("Vantrel", RegistryKey::userWrite));
    ASSERT_TRUE(key.writeDWORD("On", true));

    const std::string written = readFile(hiveFile(Hive::User));
    EXPECT_LE(written.size(), 2 * edited.size());
    // The nested list has to stay on one line. The line break straight after it also shows that
    // "list" is the last member, behind "a" in sorted order.
    EXPECT_THAT(written, HasSubstr(R"("list": )" + nestedLists(60) + '\n'));
    EXPECT_THAT(written, HasSubstr(R"("a": [1,2,{"b":[3]}])"));
}

TEST_F(RegistryKeys, LoseNoValueWhenTwoProcessesWriteAtOnce) {
    constexpr std::uint32_t valuesEach = 40;
    // The fork comes before the key is opened, so each process opens the hive for itself. The
    // child runs the same loop with the prefix "b".
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    key.openCompanyKey("Vantrel", RegistryKey::userWrite);
    for (std::uint32_t i = 0; i < valuesEach; ++i)
        key.writeDWORDValue((child ? "a" : "b") + std::to_string(i), i);
    if (child == 0) std::_Exit(0);

    waitpid(child, nullptr, 0);
    std::vector<RegistryValueInfo> values;
    key.enumerateValues(values);
    // If one process saved over a file it had read before the other's write, that write would
    // vanish and fewer than 80 values would be left.
    EXPECT_EQ(values.size(), 2 * valuesEach);
}

/// Another process that writes values named after it once the start is given, and says how many it had to keep for
/// later. They are all saved, or left for the next writer, before it ends.
class Writer {
public:
    // The child does not return from this constructor: it waits for the start, writes its values
    // and exits. Only the parent gets an object to work with.
    Writer(std::string prefix, std::uint32_t count) {
        if (pipe(start_.data()) != 0) throw std::runtime_error("pipe");
        id_ = fork();
        if (id_ != 0) return;
        char go = 0;
        const bool started = read(start_[0], &go, 1) == 1;
        RegistryKey key;
        // A key that cannot be opened counts as 255 refusals, the largest number an exit status
        // can carry.
        int refused = started && key.openCompanyKey("Vantrel", RegistryKey::userWrite) ? 0 : 255;
        for (std::uint32_t i = 0; i < count; ++i)
            refused += key.writeDWORDValue(prefix + std::to_string(i), i) ? 0 : 1;
        // _Exit runs no destructors or exit handlers, so changes still waiting have to be dealt
        // with here.
        Registry::shutdown();
        // An exit status keeps only eight bits: without the cap, 256 refusals would look like
        // none.
        std::_Exit(std::min(refused, 255));
    }
    ~Writer() {
        close(start_[1]); // A writer that was never started ends at once.
        close(start_[0]);
        refusals();
    }
    // A copy would close the same pipe ends and wait for the same child a second time.
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void start() const { [[maybe_unused]] const auto ignored = write(start_[1], "!", 1); }

    // Waits for the child to end, so it also marks the point after which this writer changes
    // nothing more. Clearing the id lets the destructor call it again without a second wait. A
    // child that was killed by a signal counts as 255.
    int refusals() {
        if (id_ > 0 && waitpid(id_, &status_, 0) == id_) id_ = 0;
        return WIFEXITED(status_) ? WEXITSTATUS(status_) : 255;
    }

private:
    std::array<int, 2> start_{};
    pid_t id_ = 0;
    int status_ = 0;
};

TEST_F(RegistryKeys, KeepWritesWhileAStoppedProcessHoldsTheLockForTheNextWriteThatTakesIt) {
    setProductValues(Hive::User, R"("DefaultViewSize": 150, "TouchScreenMode": 0)");
    const std::string before = readFile(hiveFile(Hive::User));
    ASSERT_TRUE(key.openCompanyKey("Vantrel", RegistryKey::userWrite));
    const auto timedWrite = [&](std::string_view name, std::uint32_t value) {
        const auto start = std::chrono::steady_clock::now();
        const bool written = key.writeDWORDValue(name, value);
        return std::pair{written, std::chrono::steady_clock::now() - start};
    };
    {
        // The += adds to the file's name, which gives registry.json.lock in the same folder and
        // not an entry below the hive.
        const TEST::StoppedLockHolder holder(std::filesystem::path(hiveFile(Hive::User)) += ".lock");
        const auto [firstWritten, firstWait] = timedWrite("DefaultViewSize", 200);
        const auto [nextWritten, nextWait] = timedWrite("TouchScreenMode", 1);
        // False means that the value is not in the file yet, not that it is dropped: this process
        // already reads it back below.
        EXPECT_FALSE(firstWritten);
        EXPECT_FALSE(nextWritten);
        EXPECT_LT(nextWait, firstWait / 2) << "a lock kept for a whole wait is not waited for again";
        EXPECT_EQ(readFile(hiveFile(Hive::User)), before);
        EXPECT_EQ(number("DefaultViewSize"), 200) << "as this process has set it";
    }
    // Another process changes one of the values before this one writes again: its change is the later one.
    const pid_t other = fork();
    // The child must succeed in writing 7, or the test could not tell a later change from the
    // waiting 1. Its exit status reports that.
    if (other == 0) {
        RegistryKey changer;
        std::_Exit(changer.openCompanyKey("Vantrel", RegistryKey::userWrite) &&
                           changer.writeDWORDValue("TouchScreenMode", 7)
                       ? 0
                       : 1);
    }
    int status = 1;
    waitpid(other, &status, 0);
    ASSERT_EQ(status, 0);

    // With the lock free, the file ends up with the 200 that had waited and the new value. The
    // waiting 1 for TouchScreenMode gives way to 7.
    ASSERT_TRUE(key.writeDWORDValue("after", 1));
    EXPECT_THAT(readFile(hiveFile(Hive::User)), HasSubstr(R"("DefaultViewSize": 200)"));
    EXPECT_THAT(readFile(hiveFile(Hive::User)), HasSubstr(R"("TouchScreenMode": 7)"));
    EXPECT_THAT(readFile(hiveFile(Hive::User)), HasSubstr(R"("after": 1)"));
}

TEST_F(RegistryKeys, LeaveWhatWaitsAtTheLastCloseBesideTheFileForTheNextProcess) {
    const auto file = hiveFile(Hive::User);
    setProductValues(Hive::User, R"("uret-init": 1)");
    const std::string before = readFile(file);
    // Finds the files of waiting changes by their extension. The hive and its lock file lie in the
    // same folder and are passed over.
    const auto keptFiles = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
            if (entry.path().extension() == ".kept") names.push_back(entry.path().filename());
        }
        return names;
    };
    const std::string foreign = "registry.json.00000000-0000-0000-0000-000000000000.kept";
    // Changes of nothing, which once took a missing key for one to remove a value from.
    TEST::writeFile(file.parent_path() / "registry.json.11111111-1111-1111-1111-111111111111.kept",
                    R"([{"key": "Software\\Absent", "value": "a"}, {"key": "Software\\Absent"}])");
    // The new value is an array, so this file does not count as a list of changes. It outlasts the
    // write that uses up the other two.
    TEST::writeFile(file.parent_path() / foreign,
                    R"([{"key": "Software\\Quorvel\\Vantrel", "value": "a", "after": [1]}])");
    {
        const TEST::StoppedLockHolder holder(std::filesystem::path(file) += ".lock");
        ASSERT_TRUE(key.openCompanyKey("Vantrel", RegistryKey::userWrite));
        EXPECT_FALSE(key.writeDWORD("uret-init", false));
        Registry::shutdown(); // as when the last instance closes
        EXPECT_EQ(readFile(file), before);
        // The two files planted above and the one that shutdown wrote for the refused change.
        EXPECT_EQ(keptFiles().size(), 3);
        // The hive still says 1. The 0 comes from the kept file, which is read on top of the hive
        // even while the lock is held.
        EXPECT_EQ(number("uret-init"), 0) << "as the next process reads it";
        EXPECT_EQ(number("a"), std::nullopt);
    }
    // The first write that gets the lock saves the kept changes together with its own, then
    // removes their files.
    ASSERT_TRUE(key.writeDWORD("On", true));
    EXPECT_THAT(readFile(file), HasSubstr(R"("uret-init": 0)"));
    EXPECT_THAT(keptFiles(), ElementsAre(foreign)) << "what is no list of changes is left alone";
}

// A refused write waits for the next one, so what counts is that none is lost. Refusals only show that no writer is
// starved: on a loaded machine a disk that stalls a write beyond the others' patience refuses a few now and then.
constexpr int mostRefusals = 100;

TEST_F(RegistryKeys, WaitForTheLockAgainOnceAStoppedHolderHasGoneAndLoseNoWrite) {
    constexpr std::uint32_t valuesEach = 300;
    // Forked before the refused write below, so the child starts without a waiting change of its
    // own.
    Writer healthy("b", valuesEach);
    ASSERT_TRUE(key.openCompanyKey("Vantrel", RegistryKey::userWrite));
    // Held in an optional, so that the lock can be given up in the middle of the test.
    std::optional<TEST::StoppedLockHolder> holder(std::in_place,
                                                  std::filesystem::path(hiveFile(Hive::User)) += ".lock");
    ASSERT_FALSE(key.writeDWORDValue("stalled", 1));
    // The lock is free again while another process is at work.
    healthy.start();
    holder.reset();
    // Seeing the other writer's first value makes sure that both are at work before this process
    // begins its own writes.
    ASSERT_TRUE(TEST::waitUntil([&] { return number("b0").has_value(); }));
    int refused = 0;
    for (std::uint32_t i = 0; i < valuesEach; ++i)
        refused += key.writeDWORDValue("a" + std::to_string(i), i) ? 0 : 1;
    EXPECT_LE(refused, mostRefusals) << "of " << valuesEach << " writes while a healthy process writes too";
    EXPECT_LE(healthy.refusals(), mostRefusals);

    // The other writer has ended by now, so this write can take in whatever either process still
    // had waiting.
    key.writeDWORDValue("stalled", 2);
    std::vector<RegistryValueInfo> values;
    key.enumerateValues(values);
    // 300 values of each process and "stalled", which was written twice under one name, make 601.
    EXPECT_EQ(values.size(), 2 * valuesEach + 1) << "nothing is lost";
}

TEST_F(RegistryKeys, TakeTurnsWithWritersThatWriteBackToBack) {
    constexpr std::uint32_t valuesEach = 300;
    // A list builds each writer in place and does not move it later. A vector would need to move
    // its elements, which a Writer does not allow.
    std::list<Writer> writers;
    for (const char* prefix : {"a", "b", "c"})
        writers.emplace_back(prefix, valuesEach);
    // Started in a loop of their own, once each process exists, so that the writers really
    // compete.
    for (const Writer& writer : writers)
        writer.start();
    for (Writer& writer : writers)
        EXPECT_LE(writer.refusals(), mostRefusals) << "of " << valuesEach << " writes";

    ASSERT_TRUE(key.openCompanyKey("Vantrel", RegistryKey::userWrite));
    // Takes in changes that the writers left beside the file when they ended. With this value the
    // count is 3 × 300 + 1 = 901.
    key.writeDWORDValue("last", 1);
    std::vector<RegistryValueInfo> values;
    key.enumerateValues(values);
    EXPECT_EQ(values.size(), 3 * valuesEach + 1) << "nothing is lost";
}

TEST_F(RegistryKeys, TakeAFileEmptiedSinceTheyReadItForOneBeingWritten) {
    // As a text editor saves: it empties the file, then writes its own bytes into it.
    const auto file = hiveFile(Hive::User);
    TEST::writeFile(file, R"({"Software\\Quorvel\\Vantrel": {"DefaultViewSize": 150}, "Software\\Other": {"a": 1}})");
    ASSERT_TRUE(key.openCompanyKey("Vantrel", RegistryKey::userWrite));
    ASSERT_EQ(number("DefaultViewSize"), 150);

    TEST::writeFile(file, "");
    // Saving now would put the old contents, "a": 1 included, into a file that the editor is about
    // to fill.
    EXPECT_FALSE(key.writeDWORD("TouchScreenMode", true));
    EXPECT_EQ(readFile(file), "");
    EXPECT_EQ(number("DefaultViewSize"), 150) << "as last read";

    TEST::writeFile(file, R"({"Software\\Quorvel\\Vantrel": {"DefaultViewSize": 200}, "Software\\Other": {"a": 2}})");
    // The changes go on top of the editor's new bytes. Had the earlier copy been saved instead,
    // "a" would be 1 again and DefaultViewSize 150.
    ASSERT_TRUE(key.writeDWORD("On", true));
    EXPECT_EQ(number("DefaultViewSize"), 200);
    EXPECT_THAT(readFile(file), HasSubstr(R"("a": 2)"));
    EXPECT_THAT(readFile(file), HasSubstr(R"("TouchScreenMode": 1)")) << "the change made meanwhile goes too";
}

TEST_F(RegistryKeys, LeaveAFileBlankWhenFirstReadForTheProgramThatIsWritingIt) {
    // A host that starts while an editor saves finds the file emptied, having never read it before.
    const auto file = hiveFile(Hive::User);
    // A file of nothing but white space counts as blank, just like an empty one.
    for (const std::string blank : {"", " \n"}) {
        TEST::writeFile(file, blank);
        // Without this, the second round would still have the contents read in the first and would
        // not be a first read.
        Registry::shutdown();
        EXPECT_FALSE(key.openCompanyKey("Vantrel", RegistryKey::userRead));
        EXPECT_FALSE(key.openCompanyKey("Vantrel", RegistryKey::userWrite));
        // A different key opened through a new object is refused as well, so it is the file that
        // is held back and not one key.
        EXPECT_FALSE(RegistryKey().openCompanyKey("Other", RegistryKey::userWrite));
        EXPECT_EQ(readFile(file), blank);

        TEST::writeFile(file,
                        R"({"Software\\Quorvel\\Vantrel": {"DefaultViewSize": 150}, "Software\\Other": {"a": 1}})");
        ASSERT_TRUE(key.openCompanyKey("Vantrel", RegistryKey::userWrite)) << "the editor's bytes are read";
        EXPECT_EQ(number("DefaultViewSize"), 150);
        ASSERT_TRUE(key.writeDWORD("TouchScreenMode", true));
        EXPECT_THAT(readFile(file), HasSubstr(R"("a": 1)"));
    }
    // Only a file that is not there may be created from nothing. One that is there but blank may
    // belong to a program still writing it.
    std::filesystem::remove(file);
    Registry::shutdown();
    EXPECT_TRUE(key.openCompanyKey("Vantrel", RegistryKey::userWrite)) << "a missing file is a first start";
}

TEST_F(RegistryKeys, RemoveOnlyTheTemporaryFilesThatKilledWritesLeftLongAgo) {
    const auto folder = hiveFile(Hive::User).parent_path();
    // Sets the modification time back by the given age, since a leftover is told from a write in
    // progress partly by how old it is.
    const auto make = [&](const std::string& name, std::chrono::minutes age) {
        TEST::writeFile(folder / name, "{");
        std::filesystem::last_write_time(folder / name, std::filesystem::file_time_type::clock::now() - age);
        return folder / name;
    };
    using std::chrono::minutes;
    const auto killed = make(".6f0c1a2b-3d4e-4f50-8a6b-7c8d9e0f1a2b.tmp", minutes(5));
    // Each file breaks one condition for removal: it is too new, has a name of another form, or,
    // like the last one, is locked.
    const std::vector kept = {
        make(".0d9c8b7a-6f5e-4d3c-8b2a-1f0e9d8c7b6a.tmp", minutes(0)), // a write that may be going on
        make(".7E1D2C3B-4A59-4867-9564-738291A0B1C2.tmp", minutes(5)), // not a name that we give
        make(".notes.tmp", minutes(5)),
        make(".registry.json.swp", minutes(5)),
        make(".1a2b3c4d-5e6f-4a7b-8c9d-0e1f2a3b4c5d.tmp", minutes(5)),
    };
    // The last file is old and has the right form of name, so only this lock shows that its writer
    // still exists.
    const TEST::StoppedLockHolder writing(kept.back());

    Registry::shutdown(); // as in a host that starts
    ASSERT_TRUE(key.openCompanyKey("Vantrel", RegistryKey::userWrite));
    ASSERT_TRUE(key.writeDWORD("On", true));
    EXPECT_FALSE(std::filesystem::exists(killed));
    for (const auto& path : kept)
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
}

TEST_F(RegistryKeys, LeaveALinkToNothingInPlace) {
    const auto link = hiveFile(Hive::User);
    std::filesystem::create_directories(link.parent_path());
    // The target's folder does not exist, so the hive looks missing when the link is followed.
    // That must not pass for a first start, in which a new file would be made.
    std::filesystem::create_symlink(link.parent_path() / "kept/elsewhere.json", link);
    EXPECT_FALSE(key.openCompanyKey("Vantrel", RegistryKey::userWrite));
    EXPECT_FALSE(key.openCompanyKey("Vantrel", RegistryKey::userRead));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
}

/// How many times files in a folder have been opened, as the system saw it.
class FileOpenings {
public:
    // Without IN_NONBLOCK, the read that finds the queue empty would wait for the next event and
    // the count would not return.
    explicit FileOpenings(const std::filesystem::path& folder) : queue_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        // Closings lie between openings, so that the system cannot merge two of them into one report.
        inotify_add_watch(queue_, folder.c_str(), IN_OPEN | IN_CLOSE_NOWRITE);
    }
    ~FileOpenings() { close(queue_); }
    FileOpenings(const FileOpenings&) = delete;
    FileOpenings& operator=(const FileOpenings&) = delete;

    /// Since the last call.
    int of(const std::string& name) {
        int count = 0;
        // The bytes are read as inotify_event structures, so the buffer needs their alignment.
        alignas(inotify_event) std::array<char, 4096> buffer{};
        for (ssize_t size; (size = read(queue_, buffer.data(), buffer.size())) > 0;) {
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
                // Opening the folder itself is reported without a name, so its length is 0 and it
                // does not count.
                if ((event->mask & IN_OPEN) != 0 && event->len > 0 && event->name == name) ++count;
                // Events vary in size: len covers the name with its padding, and the next event
                // starts straight after it.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return count;
    }

private:
    int queue_;
};

TEST_F(RegistryKeys, ReadTheFileOnlyWhenItHasChanged) {
    const auto file = hiveFile(Hive::User);
    // An old modification time makes the file count as settled. A fresh one would have its bytes
    // read again each time, which would spoil the counts.
    const auto writeLongAgo = [&](const std::string& members, std::chrono::hours age) {
        setProductValues(Hive::User, members);
        std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() - age);
    };
    writeLongAgo(R"("Locale": "DEU", "size": 150)", std::chrono::hours(2));
    // Watching starts after the file has been prepared, so the preparation does not count as an
    // opening.
    FileOpenings openings(file.parent_path());
    const auto startUp = [&] {
        std::vector<std::string> seen;
        Registry::init("Vantrel");
        // Four instances read through both the product-wide function and a key, yet the file may
        // be opened just once for them.
        for (int instance = 0; instance < 4; ++instance) {
            std::string text;
            Registry::readString("Locale", "", text, RegistryScope::UserThenMachine);
            key.openCompanyKey("Vantrel", RegistryKey::userRead);
            seen.push_back(text + ' ' + std::to_string(number("size").value_or(0)));
        }
        Registry::shutdown();
        return seen;
    };
    EXPECT_THAT(startUp(), Each(StrEq("DEU 150")));
    EXPECT_EQ(openings.of(file.filename()), 1);
    EXPECT_THAT(startUp(), Each(StrEq("DEU 150")));
    EXPECT_EQ(openings.of(file.filename()), 1) << "read again once it was let go";

    Registry::init("Vantrel");
    ASSERT_TRUE(key.openCompanyKey("Vantrel", RegistryKey::userRead));
    EXPECT_EQ(number("size"), 150);
    // The new text is exactly as long as the old one, so the size does not give the change away.
    // The modification time does, being one hour old and not two.
    writeLongAgo(R"("Locale": "DEU", "size": 200)", std::chrono::hours(1));
    // Discards the openings counted so far, among them the one that wrote the file.
    openings.of(file.filename());
    EXPECT_EQ(number("size"), 200);
    EXPECT_EQ(number("size"), 200);
    EXPECT_EQ(openings.of(file.filename()), 1);

    // Another process's write is the newest change of all, and each read looks at the bytes until it has settled.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        RegistryKey other;
        const bool written =
            other.openCompanyKey("Vantrel", RegistryKey::userWrite) && other.writeDWORDValue("size", 250);
        std::_Exit(written ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(number("size"), 250);
    Registry::shutdown();
}

TEST_F(ProductKeys, ReadTextsByScopeBetweenInitAndShutdown) {
    const auto read = [](std::string_view name, RegistryScope scope) {
        std::string text;
        const bool found = Registry::readString(name, "default", text, scope);
        // The default is handed out when nothing is found, so the result and the text must agree.
        // No stored value may be "default" for this to hold.
        EXPECT_EQ(found, text != "default");
        return text;
    };
    setProductValues(Hive::User, R"("UserName": "Ada", "Locale": 7)");
    setProductValues(Hive::Machine32, R"("UserName": "Studio", "Locale": "FRA")");
    EXPECT_EQ(read("UserName", RegistryScope::User), "default");

    Registry::init("Vantrel");
    EXPECT_EQ(read("UserName", RegistryScope::UserThenMachine), "Ada");
    // The name is only in the 32-bit view, so the machine scope searches that as well.
    EXPECT_EQ(read("UserName", RegistryScope::Machine), "Studio");
    // Both hives have the name, but a scope of 3 leads to neither of them.
    EXPECT_EQ(read("UserName", RegistryScope{3}), "default");
    EXPECT_EQ(read("Locale", RegistryScope::User), "default");
    // The user's Locale is the number 7, which is no text, so the search goes on to the machine.
    EXPECT_EQ(read("Locale", RegistryScope::UserThenMachine), "FRA");
    Registry::shutdown();
    EXPECT_EQ(read("UserName", RegistryScope::User), "default");
}

TEST_F(ProductKeys, WriteNumbersWhereTheirRightsAllow) {
    DETAIL::ATLRegistryImpl keys;
    keys.openKeys("Vantrel");
    EXPECT_TRUE(keys.isMachineReadOnly());
    EXPECT_FALSE(keys.writeInt("n", -5, RegistryScope::Machine));
    EXPECT_TRUE(keys.writeFloat("f", 1.0f, RegistryScope::User));

    setProcessElevated(true);
    keys.openKeys("Vantrel");
    // With the right to change the machine, this scope writes there and not to the user: the reads
    // below find -5 in one and the default 9 in the other.
    EXPECT_TRUE(keys.writeInt("n", -5, RegistryScope::UserThenMachine));
    // Takes the right to write away from keys that are already open, so the 6 is refused and -5
    // stays.
    keys.setMachineReadOnly();
    EXPECT_FALSE(keys.writeInt("n", 6, RegistryScope::Machine));

    std::int32_t value = 0;
    EXPECT_TRUE(keys.readInt("n", 9, value, RegistryScope::Machine));
    EXPECT_EQ(value, -5);
    EXPECT_FALSE(keys.readInt("n", 9, value, RegistryScope::User));
    EXPECT_EQ(value, 9);
    EXPECT_TRUE(keys.readInt("f", 9, value, RegistryScope::UserThenMachine));
    // A float is stored as its bits: 1.0f in IEEE 754 single precision is 0x3F800000, not 1.
    EXPECT_EQ(value, 0x3F800000);
}

TEST_F(ProductKeys, DeleteValuesAndWholeTrees) {
    // "Older" begins with "Old" but is its sibling. Deleting by a plain comparison of beginnings
    // would take it along.
    for (const char* path : {"Vantrel\\Old\\Deep", "Vantrel\\Older"})
        key.openCompanyKey(path, RegistryKey::userWrite);
    DETAIL::ATLRegistryImpl keys;
    keys.openKeys("Vantrel");
    keys.writeString("name", "x", RegistryScope::User);

    EXPECT_TRUE(keys.deleteValue("NAME", false));
    EXPECT_FALSE(keys.deleteValue("name", false));
    // Removes the key whatever its case, together with "Deep" below it.
    EXPECT_TRUE(keys.deleteKey("old", false));
    EXPECT_FALSE(key.openCompanyKey("Vantrel\\Old", RegistryKey::userRead));
    EXPECT_TRUE(key.openCompanyKey("Vantrel\\Older", RegistryKey::userRead));
}

// They load once per process, so this is one test.
TEST_F(Switches, AreOnForNonZeroNumbersAndLoadOnce) {
    const auto switchesOn = [] {
        std::vector<int> on;
        // Starts at -1 and runs past the highest index loaded, so indexes without a switch must
        // answer false too.
        for (int index = -1; index < 8; ++index) {
            if (RegistrySwitches::isSet(index)) on.push_back(index);
        }
        return on;
    };
    setProductValues(Hive::User, R"("on": 7, "off": 0, "text": "1", "CASE": 1)");
    RegistrySwitches::load("Vantrel", {});
    // Neither this load nor the empty one counts as the single load, as the next one still works.
    // Index 1024 is not accepted, and index 0 beside it stays off as well.
    RegistrySwitches::load("Vantrel", {{0, "on"}, {1024, "on"}});
    EXPECT_THAT(switchesOn(), ElementsAre());

    // Zero and text leave a switch off, and "case" does not match "CASE" here. Two indexes may
    // share a name, so "on" sets both 1 and 5.
    RegistrySwitches::load("Vantrel", {{0, "off"}, {1, "on"}, {2, "text"}, {3, "case"}, {5, "on"}});
    // Comes after a load that counted, so it changes nothing and index 0 stays off.
    RegistrySwitches::load("Vantrel", {{0, "on"}});
    EXPECT_THAT(switchesOn(), ElementsAre(1, 5));
}

} // namespace
} // namespace QV::GP
