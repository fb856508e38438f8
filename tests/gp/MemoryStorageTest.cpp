/*
 * Checks storages that work on memory and the window that limits another storage to a range.
 * Reads, writes and seeks go through a common interface, and the tests follow the position and the
 * state after each step: Good, AtEnd or Failed. Most of them use the digits 0 to 9, so a byte's
 * value equals its offset.
 */
#include "gp/storage/MemoryStorage.h"
#include "StorageHelpers.h"
#include "gp/storage/RangeLimitingStorage.h"
#include "gp/storage/ResourceStorage.h"

#include <gmock/gmock.h>

#include <limits>

namespace QV::GP {
namespace {

using TEST::put;
using TEST::take;
using enum SeekOrigin;
using enum StorageState;

constexpr std::string_view digits = "0123456789";

struct Digits : testing::Test {
    Digits() { storage.open(OpenMode::Read, digits.data(), digits.size()); }
    MemoryStorage storage;
};
using MemoryReading = Digits;
using Window = Digits;

TEST_F(MemoryReading, TellsTheEndFromAnOverrun) {
    storage.seek(8, Begin);
    EXPECT_EQ(take(storage, 2), "89");
    EXPECT_EQ(storage.state(), AtEnd);

    storage.seek(-2, End);
    // Only two bytes are left, and they are still delivered, but asking for more than there is
    // turns AtEnd into Failed.
    EXPECT_EQ(take(storage, 4), "89");
    EXPECT_EQ(storage.state(), Failed);
    // A relative seek does not recover from the overrun, so the read gives nothing. The absolute
    // seek that follows does.
    storage.seek(-5, Current);
    EXPECT_EQ(take(storage, 1), "");

    storage.seek(1, Begin);
    EXPECT_EQ(take(storage, 1), "1");
    EXPECT_EQ(storage.state(), Good);

    storage.seek(0, End);
    EXPECT_EQ(storage.state(), AtEnd);
    EXPECT_EQ(storage.tell(), 10);
}

TEST_F(MemoryReading, KeepsItsPositionWhenASeekMisses) {
    // With size 10 and position 3 the targets are 11, -1 and 11, and the last sum would overflow
    // 64 bits. The position has to stay at 3 in these cases.
    for (const auto& [offset, origin] : {std::pair<std::int64_t, SeekOrigin>{11, Begin},
                                         {-4, Current},
                                         {1, End},
                                         {std::numeric_limits<std::int64_t>::max(), Current}}) {
        storage.seek(3, Begin);
        storage.seek64(offset, origin);
        EXPECT_EQ(storage.state(), Failed) << offset;
        EXPECT_EQ(storage.tell(), 3) << offset;
    }
    storage.close();
    EXPECT_EQ(storage.tell(), IStorage::noPosition);
}

TEST(MemoryWriting, GrowsInStepsAndExposesOnlyZeros) {
    constexpr std::size_t step = 0x40000;
    MemoryStorage storage;
    storage.create(OpenMode::ReadWrite, 0, step);
    EXPECT_EQ(put(storage, std::string(step, 'a')), step);
    EXPECT_EQ(storage.size(), step);
    EXPECT_EQ(storage.state(), AtEnd);

    // One byte beyond the first step adds a whole step, so the size is 2 * step while only step +
    // 1 bytes count as written.
    EXPECT_EQ(put(storage, "b"), 1);
    EXPECT_EQ(storage.written().size(), step + 1);
    storage.seek(0, Begin);
    // Comparing inside EXPECT_TRUE keeps a failure from printing two strings of half a megabyte.
    EXPECT_TRUE(take(storage, 2 * step) == std::string(step, 'a') + 'b' + std::string(step - 1, '\0'));
    EXPECT_EQ(storage.state(), AtEnd);

    EXPECT_EQ(put(storage, std::string(step, 'c')), step);
    EXPECT_EQ(storage.size(), 3 * step) << "a write that ends on a step takes no further one";
}

TEST(MemoryWriting, GrowsByItsFactor) {
    // The size grows by its factor until the data fits: 512, 1024, 2048 for 1500 bytes and 100,
    // 110, 121 for 115. Where the factor adds less than one byte, as with 0 or 9 at 0.1, the size
    // becomes exactly what is needed.
    const struct {
        std::size_t initial;
        float factor;
        std::size_t written, expected;
    } cases[] = {{512, 1.0f, 1500, 2048}, {100, 0.1f, 115, 121}, {0, 0.1f, 7, 7}, {9, 0.1f, 20, 20}};
    for (const auto& [initial, factor, written, expected] : cases) {
        MemoryStorage storage;
        storage.createGrowing(OpenMode::ReadWrite, initial, factor);
        EXPECT_EQ(put(storage, std::string(written, 'x')), written);
        EXPECT_EQ(storage.size(), expected);
    }
}

TEST(MemoryWriting, TakesWhatFitsWhereItCannotGrow) {
    std::string buffer = "....";
    // Three reasons not to grow: the memory belongs to the caller, the storage is fixed, or the
    // growth factor is 0.
    MemoryStorage borrowed, fixed, withoutFactor;
    borrowed.open(OpenMode::Write, buffer.data(), buffer.size());
    fixed.setFixed(true);
    fixed.create(OpenMode::Write, 4, 4);
    withoutFactor.createGrowing(OpenMode::Write, 4, 0);
    for (MemoryStorage* storage : {&borrowed, &fixed, &withoutFactor}) {
        EXPECT_EQ(put(*storage, digits), 4);
        EXPECT_EQ(storage->state(), Failed);
    }
    EXPECT_EQ(buffer, "0123");
}

TEST(ResourceStorage, ReadsButNeverWritesTheModulesConstantBytes) {
    ResourceStorage storage;
    EXPECT_FALSE(storage.open(nullptr, 4));
    ASSERT_TRUE(storage.open(digits.data(), digits.size()));
    EXPECT_EQ(put(storage, "x"), 0);
    EXPECT_EQ(storage.state(), Failed);
    storage.seek(-3, End);
    EXPECT_EQ(take(storage, 3), "789");
    EXPECT_EQ(storage.state(), AtEnd);
}

TEST_F(Window, CountsFromItsStartAndStopsAtItsEnd) {
    RangeLimitingStorage window;
    // The storage stands at 0, before the window's start at 2, so the window cannot be opened yet.
    EXPECT_FALSE(window.open(2, 5, storage));
    storage.seek(4, Begin);
    ASSERT_TRUE(window.open(2, 5, storage));
    EXPECT_EQ(window.tell(), 2);
    // The window covers bytes 2 to 6 and starts at the storage's position 4. The read is cut to
    // three bytes, and this leaves the state Good.
    EXPECT_EQ(take(window, 100), "456");
    EXPECT_EQ(window.state(), Good);

    // End offsets are subtracted: 5 - 2 = 3 in the window is byte 5 of the storage.
    window.seek(2, End);
    EXPECT_EQ(take(window, 1), "5");
    window.seek(1, Begin);
    window.seek(1, Current);
    EXPECT_EQ(take(window, 1), "4");
    window.seek(5, Begin);
    EXPECT_EQ(window.state(), AtEnd);
    for (const auto& [offset, origin] : {std::pair{6, Begin}, {-1, Begin}, {-1, Current}, {6, End}, {8, Begin}}) {
        // Going back to the start clears the failure of the previous round, so each miss is judged
        // on its own.
        window.seek(0, Begin);
        ASSERT_EQ(window.state(), Good);
        window.seek(offset, origin);
        EXPECT_EQ(window.state(), Failed) << offset;
    }
}

TEST_F(Window, HasNoMoreBytesLeftThanTheStorageBeneathIt) {
    storage.seek(4, Begin);
    RangeLimitingStorage window;
    // From position 4, a length of 5 ends at byte 7 and leaves 3. A length of 50 is limited by the
    // 6 bytes the storage still has, and 0 sets no limit of its own.
    for (const auto& [length, left] : {std::pair{5, 3}, {50, 6}, {0, 6}}) {
        ASSERT_TRUE(window.open(2, length, storage));
        EXPECT_EQ(window.bytesLeft(), left) << length;
    }
    window.markFailed();
    EXPECT_EQ(window.bytesLeft(), 0);
}

TEST_F(Window, FailsWithTheStorageBeneathIt) {
    // Both windows reach beyond the storage's 10 bytes, so the storage runs out first. That is a
    // failure, unlike a read that is cut at the window's own end.
    for (const std::uint64_t length : {RangeLimitingStorage::unbounded, std::uint64_t{50}}) {
        storage.seek(6, Begin);
        RangeLimitingStorage window;
        ASSERT_TRUE(window.open(6, length, storage));
        EXPECT_EQ(take(window, 20), "6789");
        EXPECT_EQ(window.state(), Failed);
    }
}

} // namespace
} // namespace QV::GP
