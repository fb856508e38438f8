/*
 * Exercises file access, memory-mapped access, whole-file replacement and the locks around
 * replacement on real files in a temporary folder. The fixture provides one file of ten digits, so
 * a byte's value is also its offset and misplaced reads or writes are easy to see. Replacement
 * writes a sibling file first and then lets it take the old name, which is why tests count the
 * folder's entries afterwards. Cases that restrict the process itself, by a system call filter, a
 * quota or dropped capabilities, run in a child that reports through its exit code.
 */
#include "gp/storage/FileStorage.h"
#include "StorageHelpers.h"
#include "gp/storage/ReplacementLock.h"
#include "gp/storage/WholeFile.h"
#include "support/Files.h"

#include <gmock/gmock.h>
#include <linux/capability.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <future>

namespace QV::GP {
namespace {

namespace fs = std::filesystem;
using TEST::put;
using TEST::readFile;
using TEST::take;
using enum SeekOrigin;
using enum StorageState;

struct DigitsFile : testing::Test {
    DigitsFile() { TEST::writeFile(path, "0123456789"); }
    // Counts links as well as files, so a sibling left behind by a failed replacement shows up
    // here.
    std::ptrdiff_t fileCount() const { return std::distance(fs::directory_iterator(folder.path()), {}); }

    TEST::TemporaryFolder folder;
    const fs::path path = folder / "caf\xE9"; // Not UTF-8.
    FileStorage file;
};
using FileAccess = DigitsFile;

/// Makes the kernel answer one system call of this process with an error from now on, as a sandbox may.
bool refuseSystemCall(unsigned number, unsigned error) {
    // Loads the number of the system call. On a match the jump falls through to the error,
    // otherwise it skips one instruction and allows the call.
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, number, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | error),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog filter{std::size(program), program};
    // Without privileges the kernel accepts a filter only after no-new-privileges is set, hence
    // the order. A filter cannot be taken off again, so this belongs in a child process.
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

using MappedAccess = DigitsFile;
using FileReplacement = DigitsFile;
using ReplacementLocks = DigitsFile;

TEST_F(FileAccess, MixesReadsWritesAndSeeks) {
    ASSERT_TRUE(file.open(path, OpenMode::ReadWrite));
    EXPECT_EQ(take(file, 2), "01");
    EXPECT_EQ(put(file, "ab"), 2);
    EXPECT_EQ(take(file, 2), "45");
    // The offset is added to the end here: -1 from 10 gives 9, so xyz overwrites the 9 and extends
    // the file to 12 bytes.
    file.seek(-1, End);
    put(file, "xyz");
    EXPECT_EQ(file.size(), 12);
    EXPECT_EQ(take(file, 1), "");
    EXPECT_EQ(file.state(), Failed);
    // An absolute seek clears the failure that the read past the end has left.
    file.seek(10, Begin);
    EXPECT_EQ(take(file, 2), "yz");
    EXPECT_TRUE(file.close());
    EXPECT_EQ(readFile(path), "01ab45678xyz");
}

TEST_F(FileAccess, OpensByMode) {
    EXPECT_FALSE(file.open(folder.path(), OpenMode::Read));
    EXPECT_FALSE(file.open(folder / "new", OpenMode::Read));
    EXPECT_FALSE(file.open(path, OpenMode::None));
    EXPECT_FALSE(file.createNew(path));
    EXPECT_TRUE(file.open(folder / "new", OpenMode::ReadWrite));
    // Opening for writing alone empties an existing file, while ReadWrite keeps its content.
    EXPECT_TRUE(file.open(path, OpenMode::Write));
    EXPECT_EQ(readFile(path), "");

    // An ordinary open of a pipe for reading blocks until a writer comes, so a mistake here would
    // hang the test.
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    EXPECT_EQ(readWholeFile(folder / "pipe"), "") << "and it did not wait for a writer";
}

TEST_F(FileAccess, LeavesALockedFileItsBytes) {
    ASSERT_TRUE(file.open(path, OpenMode::Read, LockKind::Wait));
    FileStorage rival;
    // Opening for Write empties a file, so the lock has to be won before anything is cut off. Both
    // storages are in one process, so the lock must belong to the open file and not to the
    // process.
    EXPECT_FALSE(rival.open(path, OpenMode::Write, LockKind::Try));
    EXPECT_EQ(rival.state(), Failed);
    EXPECT_EQ(readFile(path), "0123456789");
    file.close();
    EXPECT_TRUE(rival.open(path, OpenMode::Write, LockKind::Try));
}

TEST_F(FileAccess, ReportsAFullDiskEvenAfterASeek) {
    // /dev/full can be opened, but writes to it fail for lack of space. The few bytes wait in the
    // buffer, so the loss becomes known only when they are flushed.
    ASSERT_TRUE(file.open("/dev/full", OpenMode::Write));
    put(file, "buffered");
    EXPECT_FALSE(file.close());

    ASSERT_TRUE(file.open("/dev/full", OpenMode::Write));
    put(file, "buffered");
    // A seek clears a failed read, but a lost write has to outlast two seeks and still be reported
    // by flush.
    file.seek(0, Begin);
    file.seek(0, Begin);
    EXPECT_FALSE(file.flush());
    EXPECT_EQ(file.state(), Failed);
}

TEST_F(MappedAccess, SubtractsFromTheEndAndNeverGrows) {
    MemoryMappedStorage view;
    ASSERT_TRUE(view.open(path, OpenMode::ReadWrite, 2));
    // The view starts at byte 2 and is 8 bytes long. Here the offset is subtracted from the end,
    // so 3 leads to 8 - 3 = 5, which is byte 7 of the file.
    view.seek(3, End);
    EXPECT_EQ(view.tell(), 5);
    EXPECT_EQ(take(view, 3), "789");
    EXPECT_EQ(view.state(), AtEnd);
    view.seek(6, Begin);
    // Only two bytes fit after position 6. They do reach the file, but the incomplete write
    // reports 0.
    EXPECT_EQ(put(view, "abc"), 0);
    EXPECT_EQ(view.state(), Failed);
    EXPECT_EQ(readFile(path), "01234567ab");

    ASSERT_TRUE(view.open(path, OpenMode::Read));
    // Seeking exactly to the end counts as a failure when the mapping is read-only, unlike in
    // MemoryStorage, which reports AtEnd.
    view.seek(0, End);
    EXPECT_EQ(view.state(), Failed);
    EXPECT_EQ(put(view, "x"), 0);
}

TEST_F(MappedAccess, FailsWhereAFileThatShrankNoLongerBacksIt) {
    constexpr std::int32_t pageBytes = 4096;
    const std::string pages(3 * pageBytes, 'p');
    for (const OpenMode mode : {OpenMode::Read, OpenMode::ReadWrite}) {
        TEST::writeFile(path, pages);
        MemoryMappedStorage view;
        ASSERT_TRUE(view.open(path, mode));
        EXPECT_EQ(take(view, 10), "pppppppppp");
        fs::resize_file(path, 100); // As another process may.

        // The third page no longer has any file behind it, and touching such a page directly
        // raises SIGBUS. The storage has to turn that into a failed read.
        view.seek(2 * pageBytes, Begin);
        EXPECT_EQ(take(view, 10), "");
        EXPECT_EQ(view.state(), Failed);
        view.seek(10, Begin);
        // The rest of the first page is still mapped, but only the 90 bytes from 10 up to the new
        // size of 100 belong to the file.
        EXPECT_EQ(take(view, pages.size()).size(), 90);
        EXPECT_EQ(view.state(), Failed);
        if (mode == OpenMode::ReadWrite) {
            // Offset 200 lies in a page that is still mapped, where a plain memory write would
            // succeed and never reach the file. The other offset has no page behind it at all.
            for (const std::int32_t offset : {200, 2 * pageBytes}) {
                view.seek(offset, Begin);
                EXPECT_EQ(put(view, "lost"), 0);
            }
            EXPECT_EQ(readFile(path), pages.substr(0, 100));
        }
    }
}

TEST_F(MappedAccess, WritesThroughTheFileWhereTheKernelRefusesToCopyWithinAProcess) {
    const auto writeInASandbox = [&] {
        // Sandboxes forbid such copies, since they may reach into other processes.
        if (!refuseSystemCall(SYS_process_vm_writev, EPERM)) std::_Exit(2);
        MemoryMappedStorage view;
        // _Exit runs no destructors, so the bytes must have reached the file through put alone.
        // Code 1 means success here, 0 a failed write and 2 that the filter could not be set.
        std::_Exit(view.open(path, OpenMode::ReadWrite) && put(view, "ab") == 2);
    };
    EXPECT_EXIT(writeInASandbox(), testing::ExitedWithCode(true), "");
    EXPECT_EQ(readFile(path), "ab23456789");
}

TEST_F(MappedAccess, BacksAFileStorage) {
    ASSERT_TRUE(file.openMapped(path, OpenMode::ReadWrite));
    // A mapped FileStorage takes over the mapping's rule for End: 2 is subtracted, where the
    // ordinary file above needed -1 to go back.
    file.seek(2, End);
    EXPECT_EQ(put(file, "ab"), 2);
    EXPECT_EQ(file.state(), AtEnd);
    EXPECT_TRUE(file.close());
    EXPECT_EQ(readFile(path), "01234567ab");
}

TEST_F(FileReplacement, FollowsLinksAndKeepsPermissions) {
    // A usual umask removes the group's write permission from new files, so the replacement cannot
    // have it by chance.
    const auto permissions = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_write;
    fs::permissions(path, permissions);
    fs::create_symlink(path, folder / "link");
    ASSERT_TRUE(replaceFile(folder / "link", "new"));
    EXPECT_EQ(readWholeFile(path), "new");
    EXPECT_EQ(fs::status(path).permissions(), permissions);
    // The count is the file and its link; the sibling has gone and the link has not been turned
    // into a file.
    EXPECT_EQ(fileCount(), 2);

    fs::create_symlink(folder / "nowhere", folder / "broken");
    EXPECT_FALSE(replaceFile(folder / "broken", "new"));
    EXPECT_TRUE(fs::is_symlink(folder / "broken"));
    EXPECT_EQ(fileCount(), 3);
}

TEST_F(FileReplacement, KeepsTheOldFileWhenTheWriterGivesUp) {
    // put returns 4, so the writer returns false and the replacement is abandoned after half of
    // the work.
    EXPECT_FALSE(replaceFile(path, [](FileStorage& sibling) { return put(sibling, "half") == 0; }));
    EXPECT_THROW(replaceFile(path, [](FileStorage&) -> bool { throw std::runtime_error("no"); }), std::runtime_error);
    EXPECT_FALSE(replaceFile(folder.path(), "a folder"));
    EXPECT_FALSE(replaceFile(folder / "missing/file", "no folder"));
    EXPECT_EQ(readFile(path), "0123456789");
    EXPECT_EQ(fileCount(), 1);
}

TEST_F(FileReplacement, RefusesAWriteProtectedFileAndCreatesAMissingOne) {
    // Renaming over a file needs write permission on the folder only, so the protection of the
    // file itself has to be checked separately.
    fs::permissions(path, fs::perms::owner_read);
    const auto replaceWithoutPrivileges = [&] {
        // The superuser would pass every permission check with its effective capabilities.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3]{};
        if (syscall(SYS_capset, &header, none) != 0) std::_Exit(2);
        std::_Exit(replaceFile(path, "new"));
    };
    EXPECT_EXIT(replaceWithoutPrivileges(), testing::ExitedWithCode(false), "");
    EXPECT_EQ(readFile(path), "0123456789");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_read);

    ASSERT_TRUE(replaceFile(folder / "new", "fresh"));
    EXPECT_EQ(readFile(folder / "new"), "fresh");
    EXPECT_EQ(fileCount(), 2);
}

TEST_F(FileReplacement, KeepsTheOldFileWhenTheDiskIsFull) {
    const auto saveUnderQuota = [&] {
        // Exceeding the size limit raises SIGXFSZ, which would kill the child. When it is ignored,
        // the write of 100 bytes against a limit of 16 fails with an error instead.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit quota{16, 16};
        setrlimit(RLIMIT_FSIZE, &quota);
        std::_Exit(replaceFile(path, std::string(100, 'x')));
    };
    EXPECT_EXIT(saveUnderQuota(), testing::ExitedWithCode(false), "");
    EXPECT_EQ(readFile(path), "0123456789");
    EXPECT_EQ(fileCount(), 1);
}

TEST_F(FileReplacement, HoldsItsSiblingAgainstEveryOtherLockWhileItIsWritten) {
    bool heldWhileWritten = false;
    ASSERT_TRUE(replaceFile(path, [&](FileStorage& sibling) {
        FileStorage other;
        // The open would also fail if the path did not exist, so the second condition shows that
        // the lock was the reason.
        heldWhileWritten = !other.open(sibling.path(), OpenMode::Read, LockKind::Try) && fs::exists(sibling.path());
        return put(sibling, "new") == 3;
    }));
    EXPECT_TRUE(heldWhileWritten);
    EXPECT_EQ(readFile(path), "new");
}

TEST_F(ReplacementLocks, KeepOthersOutUntilReleasedAndFollowTheFileThatReplacedTheirs) {
    constexpr std::chrono::milliseconds none{0};
    auto first = ReplacementLock::acquire(path, none);
    ASSERT_TRUE(first.lock);
    const auto rival = ReplacementLock::acquire(path, none);
    EXPECT_TRUE(rival.busy && !rival.lock);

    // The waiter holds the file that it opened, which the first holder replaces before it lets go.
    std::promise<void> waiting;
    auto waiter = std::async(std::launch::async, [&] {
        // This tells only that the thread runs, not that it already waits. The checks below hold
        // whichever of the two sides comes first.
        waiting.set_value();
        return ReplacementLock::acquire(path, std::chrono::minutes(1));
    });
    waiting.get_future().wait();
    // Replacing works while the lock is held, so replaceFile does not ask for this lock itself.
    ASSERT_TRUE(replaceFile(path, "replaced"));
    first.lock.reset();
    const auto second = waiter.get();
    ASSERT_TRUE(second.lock);
    // If the waiter had kept its lock on the file that lost the name, this third attempt would
    // succeed.
    EXPECT_TRUE(ReplacementLock::acquire(path, none).busy) << "the lock is on the file that has the name now";
}

TEST_F(ReplacementLocks, HoldAMissingFileByItsNameAndMakeNothingThemselves) {
    constexpr std::chrono::milliseconds none{0};
    const fs::path missing = folder / "missing";
    {
        // The inner block releases this lock before the second half of the test asks for the same
        // name.
        const auto first = ReplacementLock::acquire(missing, none);
        ASSERT_TRUE(first.lock);
        EXPECT_FALSE(fs::exists(missing));
        EXPECT_TRUE(ReplacementLock::acquire(missing, none).busy);
        EXPECT_TRUE(ReplacementLock::acquire(folder / "." / "missing", none).busy) << "the same name, spelt otherwise";
        EXPECT_TRUE(ReplacementLock::acquire(path, none).lock) << "a file that is there has a lock of its own";
        EXPECT_TRUE(ReplacementLock::acquire(folder / "missing too", none).lock) << "so has another new one";
    }
    EXPECT_FALSE(fs::exists(missing));

    // A waiter for a missing file that is made meanwhile locks the file that has been made.
    auto first = ReplacementLock::acquire(missing, none);
    ASSERT_TRUE(first.lock);
    auto waiter =
        std::async(std::launch::async, [&] { return ReplacementLock::acquire(missing, std::chrono::minutes(1)); });
    ASSERT_TRUE(replaceFile(missing, "saved"));
    first.lock.reset();
    const auto second = waiter.get();
    ASSERT_TRUE(second.lock);
    EXPECT_TRUE(ReplacementLock::acquire(missing, none).busy);
    // Another name that does not exist yet is still free, so the waiter's lock does not cover the
    // whole folder.
    EXPECT_TRUE(ReplacementLock::acquire(folder / "other", none).lock);

    const auto inFolder = ReplacementLock::acquire(folder / "no/such/folder", none);
    // Without a folder there is nothing to lock and nobody to wait for, which is told apart from a
    // lock that is busy.
    EXPECT_FALSE(inFolder.lock || inFolder.busy);
    EXPECT_EQ(readFile(missing), "saved");
    // The entries are the fixture's file and the saved one, so the locks by name have left no file
    // of their own here.
    EXPECT_EQ(fileCount(), 2);
}

TEST_F(ReplacementLocks, GiveUpAtOnceWhereTheSystemCannotLockAtAll) {
    // As on a network file system without its lock service: no other holder is there to wait for.
    const auto lockWithoutLocks = [&] {
        using enum PLATFORM::File::LockResult;
        auto file = PLATFORM::File::open(path, PLATFORM::File::Access::Read);
        if (!file || !refuseSystemCall(SYS_flock, ENOLCK)) std::_Exit(2);
        // Failed is a lock result here, because the using enum inside the lambda hides the storage
        // state of that name.
        const bool refused = file->lock(false) == Failed && file->lock(true) == Failed;
        const auto attempt = ReplacementLock::acquire(path, std::chrono::seconds(30));
        std::_Exit(refused && !attempt.lock && !attempt.busy ? 0 : 1);
    };
    EXPECT_EXIT(lockWithoutLocks(), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace QV::GP
