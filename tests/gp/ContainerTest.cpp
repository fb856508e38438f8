/*
 * Builds container files byte by byte and checks how they are read, written, split into parts and
 * refused. The helpers at the top assemble blocks and item tables, and the patched figures and
 * positions in the tests are counted from that layout. The fixture supplies a fresh folder and one
 * container, while contentOf reads an item through a separate storage object, independent of that
 * container's position.
 */
#include "StorageHelpers.h"
#include "gp/container/FileContainerItemStorage.h"
#include "gp/container/FileContainerStorage.h"
#include "support/Files.h"

#include <gmock/gmock.h>

#include <map>

namespace QV::GP {
namespace {

using namespace std::literals;
using TEST::littleEndian;
using TEST::put;
using TEST::readFile;
using TEST::take;
using testing::HasSubstr;

// Overwrites in place, so later offsets stay valid as long as the patch ends within the bytes.
std::string patched(std::string bytes, std::size_t offset, const std::string& patch) {
    return bytes.replace(offset, patch.size(), patch);
}

// Fills up with zero bytes, and would cut off anything longer than the size.
std::string padded(std::string bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

std::string utf16(std::string_view ascii) {
    std::string bytes;
    for (const char letter : ascii)
        bytes += {letter, '\0'};
    return bytes;
}

// A 256-byte record with its type at offset 132 and its payload size at 148, followed by the
// payload itself.
std::string block(std::uint32_t type, const std::string& payload = "") {
    const std::string record = patched(padded("/\\ QV FC MTD  /\\", 256), 132, littleEndian(type));
    return patched(record, 148, littleEndian<std::uint32_t>(payload.size())) + payload;
}

// A block of type 2 that carries the number of parts at offset 144 and a free word at 136.
std::string partsBlock(std::uint32_t count, std::uint32_t word = 0) {
    return patched(patched(block(2), 144, littleEndian(count)), 136, littleEndian(word));
}

struct Item {
    std::string name;
    std::uint32_t index, revision;
    std::string data;
};

// Lays out a header, the optional map, one record per item, a closing record and then the data. In
// the header the item count is at offset 16, the map flag at 20 and the data size at 24. An item
// record holds its data offset at 0, its index at 8, its revision at 12 and its name from 32 on.
// Kind 1 widens the records from 160 to 640 bytes.
std::string table(const std::vector<Item>& items, bool withMap = false, std::uint32_t kind = 0) {
    const std::size_t recordSize = kind == 1 ? 640 : 160;
    std::map<std::uint32_t, std::uint32_t> positions;
    std::string entries, data, map;
    for (const Item& item : items) {
        // Needs distinct indices: a repeated one would add no position, and those after it would
        // be off by one.
        positions.emplace(item.index, positions.size());
        // The offset is the size of the data so far, so an item ends where the next begins: kick
        // at 0, snare at 10, and the closing record at 30.
        entries += padded(littleEndian(data.size()) + littleEndian(item.index) + littleEndian(item.revision) +
                              littleEndian(11L) + littleEndian(22L) + utf16(item.name),
                          recordSize);
        data += item.data;
    }
    // Goes by ascending index, so for twoItems the map reads (1, 7), (0, 12), as position and
    // index.
    for (const auto& [index, position] : positions)
        map += littleEndian(position) + littleEndian(index);
    const std::string header = littleEndian<std::uint64_t>(kind) + std::string(8, '\xF0') +
                               littleEndian<std::uint32_t>(items.size()) + littleEndian<std::uint32_t>(withMap) +
                               littleEndian(data.size()) + "/\\ QV FC TOC  /\\";
    return padded(header, recordSize) + (withMap ? map : "") + entries + padded(littleEndian(data.size()), recordSize) +
           data;
}

// The indices descend, so a table position can't pass for an index order by accident.
const std::vector<Item> twoItems = {{"kick", 12, 1, "0123456789"}, {"snare", 7, 1, "abcdefghijklmnopqrst"}};

struct Container : testing::Test {
    bool openWith(const std::string& bytes, OpenMode mode = OpenMode::Read, std::int64_t maxPartSize = 0) {
        // Lets go of the previous files before the path is written anew.
        container.closeAll();
        TEST::writeFile(path, bytes);
        return container.open(path, "", mode, maxPartSize);
    }

    std::optional<std::string> contentOf(std::string_view subpath) const {
        FileContainerItemStorage item;
        return item.open(path, subpath) ? std::optional(take(item, 1000)) : std::nullopt;
    }

    // The order matters: path is built from folder, and container is destroyed first, before the
    // folder its files lie in.
    TEST::TemporaryFolder folder;
    const std::filesystem::path path = folder / "Sound.abc";
    FileContainerStorage container;
};

TEST_F(Container, FindsItemsInEveryLayout) {
    // The second figure is where snare's data starts: header, two items and closing record make
    // four records, then come kick's ten bytes. A map adds two pairs of eight bytes, and the
    // blocks add 3 * 256 + 7. In the fourth layout the closing offset is zeroed, and snare must
    // still be 20 bytes long.
    const std::pair<std::string, std::uint64_t> layouts[] = {
        {table(twoItems), 4 * 160 + 10},
        {table(twoItems, true), 4 * 160 + 16 + 10},
        {table(twoItems, true, 1), 4 * 640 + 16 + 10},
        {patched(table(twoItems), 3 * 160, littleEndian(0L)), 4 * 160 + 10},
        {block(1, "payload") + block(9) + partsBlock(1) + table(twoItems), 3 * 256 + 7 + 4 * 160 + 10},
    };
    for (const auto& [bytes, dataStart] : layouts) {
        ASSERT_TRUE(openWith(bytes)) << container.diagnostics();
        const auto item = container.lookupByIndex(7);
        ASSERT_TRUE(item);
        EXPECT_EQ(std::tie(item->dataStart, item->size, item->entry.name, item->entry.valueA, item->entry.valueB),
                  std::tuple(dataStart, 20U, "snare", 11U, 22U));
        EXPECT_FALSE(container.lookupByIndex(8));
        EXPECT_FALSE(container.lookupByName("Snare"));
        // Looking an item up must not move the reading position.
        EXPECT_EQ(container.tell(), 0);
        EXPECT_EQ(contentOf("<<12>"), "0123456789");
        EXPECT_EQ(contentOf("<snare"), "abcdefghijklmnopqrst");
    }
}

TEST_F(Container, PrefersTheHighestRevisionUnlessOneIsAskedFor) {
    // The highest revision is in the middle table, so neither the first nor the last table found
    // may simply win.
    ASSERT_TRUE(
        openWith(table({{"A", 1, 3, "three"}}) + table({{"A", 1, 5, "five"}}, true) + table({{"A", 1, 4, "x"}})));
    EXPECT_EQ(contentOf("<A"), "five");
    // The first table takes three records and the five bytes of "three", so the second starts at
    // 485.
    EXPECT_EQ(container.lookupByIndex(1).value().tocPosition, 3 * 160 + 5);
    EXPECT_EQ(container.openItemByName("A", 3).value().size, 5);
    EXPECT_EQ(container.item().entry.revision, 3);
    // A revision that doesn't exist is refused instead of replaced by another one.
    EXPECT_FALSE(container.openItemByIndex(1, 2));
}

TEST_F(Container, SaysWhyASubpathDoesNotResolve) {
    ASSERT_TRUE(openWith(table(twoItems)));
    // A missing ">", an index that is no number, an unknown index, an unknown name inside a found
    // item, and a subpath without its leading "<".
    const std::pair<std::string, std::string> failures[] = {
        {"<<12", "malformed/no id sep"},       {"<<x>", "malformed/no id"},        {"<<13>", "error/id not found"},
        {"<kick<tom", "error/name not found"}, {"kick", "error/no valid subpath"},
    };
    for (const auto& [subpath, reason] : failures) {
        EXPECT_FALSE(container.open(path, subpath, OpenMode::Read));
        EXPECT_FALSE(container.isOpen());
        EXPECT_THAT(container.diagnostics(), HasSubstr("(" + subpath + " - " + reason + ")"));
    }
    ASSERT_TRUE(container.open(path, "<<7>", OpenMode::Read));
    // The item was opened by index, but the subpath is reported by name.
    EXPECT_EQ(container.currentSubpath(), "</\\/\\<snare");
    EXPECT_FALSE(container.lookupByName("kick"));
}

TEST_F(Container, ScansAnItemForTablesOfItsOwn) {
    // The item behind "bank" holds a table as well, which a scan running past the end of "bank"
    // would count.
    TEST::writeFile(path, table({{"bank", 1, 1, table(twoItems)}, {"after", 2, 1, table(twoItems)}}));
    ASSERT_TRUE(container.open(path, "<bank", OpenMode::Read));
    ASSERT_TRUE(container.child()->loadTocs());
    ASSERT_EQ(container.child()->tocs().size(), 1);
    // The outer table's header, two items and closing record come first, so the position counts
    // from the start of the file, not of the item.
    EXPECT_EQ(container.child()->tocs()[0].headerPosition, 4 * 160);
}

TEST_F(Container, ReadsAnItemThatSpansParts) {
    const std::string bytes = patched(block(1), 66, utf16("Drums")) + partsBlock(2) + table(twoItems);
    // The last 25 bytes move to the second part: the final five of kick and the 20 of snare. Kick
    // thus crosses the border, and snare starts at offset 5 of its part.
    const std::size_t split = bytes.size() - 25;
    TEST::writeFile(folder / "Sound.part1", bytes.substr(split));
    ASSERT_TRUE(openWith(bytes.substr(0, split)));
    EXPECT_EQ(container.contentName(), "Drums");
    EXPECT_EQ(container.sizeAtOpen(), bytes.size());
    EXPECT_EQ(container.locate(split), (MultiPartStorage::PartLocation{1, split}));
    // The position just behind the last byte belongs to no part.
    EXPECT_FALSE(container.locate(bytes.size()));
    EXPECT_EQ(container.openItemByName("snare").value().offsetInPart, 5);
    EXPECT_EQ(contentOf("<kick"), "0123456789");
}

TEST_F(Container, RefusesFiguresThatTheFileCannotBack) {
    const std::string sound = table(twoItems, true);
    // An item count of 4294967295, a data size that wraps, a file one byte short, and more parts
    // than could exist. Each spoils the container as a whole, so opening fails.
    const std::string unopenable[] = {
        patched(sound, 16, littleEndian(0xFFFFFFFFU)),
        patched(sound, 24, littleEndian(-4L * 160 - 16)), // Wraps around to the table's own header.
        sound.substr(0, sound.size() - 1),
        partsBlock(0xFFFFFFFF) + sound,
    };
    for (const std::string& bytes : unopenable) {
        EXPECT_FALSE(openWith(bytes));
        EXPECT_THAT(container.diagnostics(), HasSubstr("integrity check"));
    }
    // Here the container opens and just kick is unusable: its map position is 2 where 0 and 1
    // exist, its data starts at 11 but ends at 10, or it ends at 31 of 30 bytes.
    const std::string withDamagedKick[] = {
        patched(sound, 160 + 8, littleEndian(2U)),
        patched(sound, 160 + 16, littleEndian(11L)),
        patched(sound, 160 + 16 + 160, littleEndian(31L)),
    };
    for (const std::string& bytes : withDamagedKick) {
        ASSERT_TRUE(openWith(bytes));
        EXPECT_FALSE(container.lookupByIndex(12));
    }
    // 64 letters of two bytes fill the name field from offset 32 to 160. No terminator fits, so
    // reading must stop at the end of the record.
    ASSERT_TRUE(openWith(table({{std::string(64, 'n'), 1, 1, "unterminated"}, twoItems[0]})));
    EXPECT_EQ(contentOf('<' + std::string(64, 'n')), "unterminated");
}

TEST_F(Container, OpensAPlainFileButNoMissingOne) {
    EXPECT_FALSE(container.open(path, "", OpenMode::Read));
    ASSERT_TRUE(openWith("plain"));
    EXPECT_EQ(take(container, 5), "plain");
    EXPECT_FALSE(contentOf("<kick"));
}

TEST_F(Container, RecordsItsPartsAsItGrowsAndDropsLeftovers) {
    TEST::writeFile(folder / "Sound.part2", std::string(900, 'o'));
    ASSERT_TRUE(openWith("replaced", OpenMode::Write, 400));
    const std::string bytes = table(twoItems);
    EXPECT_EQ(container.writeLarge(bytes.data(), bytes.size()), bytes.size());
    EXPECT_TRUE(container.writePartsBlock(77));
    ASSERT_TRUE(container.closeAll());

    // Of the 400 bytes allowed per part, the parts block takes 256 in the first, which leaves 144
    // for data. The second part holds bytes 144 to 544, and the third the remaining 126 in place
    // of the 900 old ones.
    EXPECT_EQ(readFile(path), partsBlock(3, 77) + bytes.substr(0, 144));
    EXPECT_EQ(readFile(folder / "Sound.part2"), bytes.substr(544));
    ASSERT_TRUE(container.open(path, "", OpenMode::ReadWrite));
    EXPECT_EQ(container.partsWord(), 77);
    std::string readBack(bytes.size(), 0);
    EXPECT_EQ(container.readLarge(readBack.data(), readBack.size()), bytes.size());
    EXPECT_EQ(readBack, bytes);
}

TEST_F(Container, ReplacesAFileOnlyOnceItHoldsItsLock) {
    const std::string held(1010, 'h');
    FileStorage holder;
    ASSERT_TRUE(holder.open(path, OpenMode::Write, LockKind::Try));
    put(holder, held);
    ASSERT_TRUE(holder.flush());

    container.setPartLock(LockKind::Try);
    EXPECT_FALSE(container.open(path, "", OpenMode::Write));
    ASSERT_TRUE(holder.close());
    // The refused open must not have emptied the file that another storage held.
    EXPECT_EQ(readFile(path), held);

    ASSERT_TRUE(container.open(path, "", OpenMode::Write));
    ASSERT_TRUE(container.closeAll());
    // Once the lock is free, none of the 1010 old bytes remain and a lone parts block is written.
    EXPECT_EQ(readFile(path), partsBlock(1));
}

TEST_F(Container, RefusesToBeOneOfItsOwnParts) {
    // Three parts mean that Sound.part1 and Sound.part2 belong to the container, so opening it
    // under either name would make it list itself.
    const std::string bytes = partsBlock(3) + table(twoItems);
    TEST::writeFile(folder / "Sound.part1", "first");
    for (const char* name : {"Sound.part1", "Sound.part2"}) {
        TEST::writeFile(folder / name, bytes);
        for (const OpenMode mode : {OpenMode::Read, OpenMode::ReadWrite}) {
            EXPECT_FALSE(container.open(folder / name, "<kick", mode));
            EXPECT_THAT(container.diagnostics(), HasSubstr("is the container itself"));
        }
        // Matters most for ReadWrite, where a refusal that came too late could already have
        // changed the file.
        EXPECT_EQ(readFile(folder / name), bytes);
    }
}

TEST_F(Container, OpensAClosedPartAgainWhenItIsNeeded) {
    // 260 bytes leave four for data after the parts block, so "abcd" goes to the first part and
    // "ef" to the second.
    ASSERT_TRUE(container.open(path, "", OpenMode::Write, 260));
    put(container, "abcdef");
    ASSERT_TRUE(container.closePart(0));
    // The block lies in the first part, which was just closed and has to be opened again for it.
    ASSERT_TRUE(container.writePartsBlock(7));

    ASSERT_TRUE(container.closePart(1));
    EXPECT_EQ(put(container, "lost"), 0) << "the position went with its part";
    // Positions include the 256 bytes of the parts block, so 258 is the "c", and a seek is what
    // makes the container usable again.
    container.seek(258, SeekOrigin::Begin);
    EXPECT_EQ(container.bytesLeft(), 4);
    EXPECT_EQ(take(container, 4), "cdef");
}

TEST_F(Container, KeepsThePartsBlockAndDataApart) {
    // Opening for writing and closing without a write must leave these files byte for byte as they
    // were.
    for (const std::string& bytes : {"plain"s, table(twoItems), block(1, "payload") + table(twoItems),
                                     block(9) + partsBlock(1) + table(twoItems)}) {
        ASSERT_TRUE(openWith(bytes, OpenMode::ReadWrite));
        container.closeAll();
        EXPECT_EQ(readFile(path), bytes);
    }

    ASSERT_TRUE(openWith("plain", OpenMode::ReadWrite, 6));
    container.seek(0, SeekOrigin::End);
    put(container, " and more");
    container.closeAll();
    EXPECT_EQ(readFile(path), "plain and more") << "a second part could not be recorded";

    ASSERT_TRUE(openWith(block(1), OpenMode::ReadWrite));
    // 255 is the last byte of the first block, so two bytes from there would run into the parts
    // block that gets added behind it. The write is refused whole, not cut to one byte.
    container.seek(255, SeekOrigin::Begin);
    EXPECT_EQ(put(container, "xx"), 0);
    container.closeAll();
    EXPECT_EQ(readFile(path), block(1) + partsBlock(1));
}

} // namespace
} // namespace QV::GP
