/*
 * Drives a storage made of numbered part files through writes, reads and seeks that cross from one
 * part into the next. A small subclass puts the parts into a temporary folder and opens them on
 * demand, while the base class keeps position and state. What was written is compared with the
 * files themselves only after closeAll has succeeded.
 */
#include "gp/container/MultiPartStorage.h"

#include "StorageHelpers.h"
#include "support/Files.h"

#include <gmock/gmock.h>

namespace QV::GP {
namespace {

using TEST::put;
using TEST::readFile;
using TEST::take;
using enum SeekOrigin;
using enum StorageState;

class NumberedParts final : public MultiPartStorage {
public:
    NumberedParts(OpenMode mode, const std::vector<std::string>& contents) {
        setOpened(mode);
        for (std::size_t index = 0; index < contents.size(); ++index) {
            TEST::writeFile(pathOf(index), contents[index]);
            // A null part makes the index known without opening its file; openPart later puts an
            // open file in its place.
            setPart(index, nullptr);
        }
    }

    std::filesystem::path pathOf(std::size_t index) const { return folder_ / std::to_string(index); }

private:
    bool openPart(std::size_t index) override {
        auto file = std::make_unique<FileStorage>();
        if (!file->open(pathOf(index), mode())) return false;
        setPart(index, std::move(file));
        return true;
    }

    TEST::TemporaryFolder folder_;
};

TEST(MultiPartStorage, FillsEachPartBeforeStartingTheNext) {
    NumberedParts storage(OpenMode::ReadWrite, {""});
    storage.setMaxPartSize(4);
    EXPECT_EQ(put(storage, "0123"), 4);
    EXPECT_EQ(storage.partCount(), 1);
    EXPECT_EQ(put(storage, "456789"), 6);
    EXPECT_EQ(storage.tell(), 10);
    // Distances from the end count backwards: 10 - 7 is offset 3, so "a" replaces the last byte of
    // part 0 and "b" the first of part 1.
    storage.seek(7, End);
    put(storage, "ab");
    ASSERT_TRUE(storage.closeAll());
    EXPECT_EQ(readFile(storage.pathOf(0)), "012a");
    EXPECT_EQ(readFile(storage.pathOf(1)), "b567");
    EXPECT_EQ(readFile(storage.pathOf(2)), "89");
}

TEST(MultiPartStorage, ReadsAcrossBoundariesUpToTheVeryEnd) {
    NumberedParts storage(OpenMode::Read, {"0123", "456", "789"});
    storage.seek(2, Begin);
    EXPECT_EQ(take(storage, 6), "234567");
    EXPECT_EQ(storage.state(), Good);

    // The position was 2 + 6 = 8, so this goes back to 4, the first byte of the second part.
    storage.seek(-4, Current);
    EXPECT_EQ(take(storage, 6), "456789");
    EXPECT_EQ(take(storage, 1), "");
    EXPECT_EQ(storage.state(), AtEnd);

    storage.seek(1, End);
    // One byte is left where two are asked for. A read cut short like this is a failure, unlike
    // the read above that began at the end.
    EXPECT_EQ(take(storage, 2), "9");
    EXPECT_EQ(storage.state(), Failed);
    EXPECT_EQ(take(storage, 2), "") << "and it does not start over";
}

TEST(MultiPartStorage, GrowsOnlyAtItsEnd) {
    NumberedParts storage(OpenMode::ReadWrite, {"0123", "45"});
    storage.seek(7, Begin);
    EXPECT_EQ(storage.state(), Failed);
    storage.seek(3, Begin);
    // From offset 3, "a" replaces "3", "bc" replaces "45" and "d" lengthens the last part, so
    // seven bytes remain in two parts.
    put(storage, "abcd");
    storage.seek(0, Begin);
    EXPECT_EQ(take(storage, 8), "012abcd");
    EXPECT_EQ(storage.partCount(), 2);
}

TEST(MultiPartStorage, FailsWithoutBytesWithoutAPositionAndOnAFullDisk) {
    NumberedParts storage(OpenMode::ReadWrite, {"0123"});
    EXPECT_EQ(storage.tell(), IStorage::noPosition);
    EXPECT_EQ(storage.state(), Failed);
    storage.seek(4, Begin);
    EXPECT_EQ(put(storage, ""), 0);
    EXPECT_EQ(storage.state(), Failed);

    storage.setMaxPartSize(4);
    // Part 0 is full at four bytes, so the next write goes to part 1, where the device refuses it
    // for want of space.
    std::filesystem::create_symlink("/dev/full", storage.pathOf(1));
    storage.seek(4, Begin);
    EXPECT_EQ(put(storage, std::string(100, 'x')), 0);
    EXPECT_EQ(storage.state(), Failed);
    EXPECT_FALSE(storage.closeAll());
}

} // namespace
} // namespace QV::GP
