/*
 * Checks reading, writing, staged loading and file handling of a Repository against containers put
 * together from layout helpers. The tests work on the fixture's one repository and context, so a
 * filter or depth limit set early in a test also governs its later reads. LoadingLater begins with
 * a tree of placeholders and a stream over the bytes they came from. Files begins with a container
 * on disk and largely checks that a failure harms neither that file nor the tree in memory.
 */
#include "SoundTest.h"

#include "support/Files.h"

#include <sys/resource.h>

#include <csignal>

namespace QV::SOUND {
namespace {

using Reading = SoundTest;
using Writing = SoundTest;

// Writes the callbacks down as brackets, so one string comparison covers order, nesting and
// balance. A childless item that is read whole gives "([])".
struct Trace : ItemStreamDelegate {
    std::string events;

    void itemBegin(const Item&) override { events += '('; }
    void childrenBegin(const Item&) override { events += '['; }
    void childrenEnd(const Item&) override { events += ']'; }
    void itemEnd(const Item&) override { events += ')'; }
};

TEST_F(Reading, RefusesEveryTruncationOfAPreset) {
    const std::string file = presetFile("Echo", "state");
    const std::size_t soundInfoStart = file.find(soundInfo("Echo"));
    for (std::size_t size = 0; size < file.size(); ++size) {
        ASSERT_EQ(read(file.substr(0, size)), Result::Failed) << size;

        // The same again with item sizes that do not give the truncation away.
        std::string disguised = file.substr(0, size);
        // An item's tag stands 12 bytes after the start of its size field, so tag - 12 is that
        // field and its first two bytes are zeroed. The search moves on by one each time, or it
        // would find the same tag for ever.
        for (std::size_t tag = 0; (tag = disguised.find("hsvq", tag + 1)) != std::string::npos;)
            disguised.replace(tag - 12, 2, 2, '\0');
        // A cut anywhere from the first byte of the sound info up to its last is reported as
        // BadSoundInfo, a cut elsewhere as a plain failure.
        const bool inSoundInfo = size >= soundInfoStart && size < soundInfoStart + soundInfo("Echo").size();
        ASSERT_EQ(read(disguised), inSoundInfo ? Result::BadSoundInfo : Result::Failed) << size;
    }
}

TEST_F(Reading, TakesATreeFromTheMiddleOfAStream) {
    read(presetFile("Echo", "state"));
    ScratchWriter stream;
    stream.writeString("before");
    ASSERT_EQ(repository.write(stream), Result::Success);
    stream.writeString("after");

    // Reading "after" shows that the stream is left right behind the tree, even when a limit of 1
    // skips the children. That limited read ends with ChildrenSkipped, which isSuccess accepts
    // too.
    for (const std::uint32_t limit : {unlimitedDepth, 1u}) {
        stream.storage().seek(0, GP::SeekOrigin::Begin);
        context.depthLimit = limit;
        EXPECT_EQ(stream.readString(), "before");
        EXPECT_TRUE(isSuccess(repository.read(stream, context)));
        EXPECT_EQ(stream.readString(), "after");
        EXPECT_EQ(stateOf(firstPreset()).has_value(), limit == unlimitedDepth);
    }
}

TEST_F(Reading, SkipsTheChildrenAtTheDepthLimit) {
    const std::string file = root({child(0, record(presetFrame(), {child(0, plainItem)})), child(1, plainItem)});
    // The root itself counts as the first level, so 0 and 1 both leave it without children.
    for (const std::uint32_t limit : {0, 1}) {
        context.depthLimit = limit;
        EXPECT_EQ(read(file), Result::ChildrenSkipped);
        EXPECT_EQ(at({}).childCount(), 0u);
    }
    // Two levels take in the root and its children. The item below the preset is dropped, yet the
    // result is Success and not ChildrenSkipped.
    context.depthLimit = 2;
    EXPECT_EQ(read(file), Result::Success);
    EXPECT_EQ(written(), root({child(0, record(presetFrame())), child(1, plainItem)}));
    // The size field claims 41 bytes over unchanged content, and a size that does not fit fails
    // the read.
    EXPECT_EQ(read(rootHolding(u64(41) + plainItem.substr(8))), Result::Failed);
}

TEST_F(Reading, KeepsTheFirstOfTwoChildrenWithOneKeyAndNoRecordOfTheSecond) {
    const std::string first = record(bankFrame("First"));
    // Both children use key 3. The second must be passed over together with the item below it.
    const std::string file = root({child(3, first), child(3, record(bankFrame("Second"), {child(0, plainItem)}))});
    ASSERT_EQ(read(file), Result::Success);
    EXPECT_EQ(written(), root({child(3, first)}));

    // With only the root's type let through, the children become placeholders. Just the kept one
    // may have a record, as a record is looked up by the address of its item.
    context.filterMode = FilterMode::OnlyListed;
    context.filterTypes = {TypeId::RepositoryRoot};
    ASSERT_EQ(read(file), Result::Success);
    ASSERT_EQ(context.deferredItems.size(), 1u);
    const DeferredItem& deferred = context.deferredItems.at(&at({3}));
    // The skip length leaves out the first 20 bytes of the frame, so they are added back to get
    // the whole of it.
    EXPECT_EQ(file.substr(deferred.framesPosition, deferred.skipLength + 20), bankFrame("First"));
    EXPECT_EQ(deferred.depth, 2u);

    // The size of 19 is less than the 20 bytes that precede the skipped part. Child 0 was deferred
    // before the failure, but its record must go as well, along with those of the earlier read.
    EXPECT_EQ(read(root({child(0, first), child(1, record(u64(19) + itemFrame.substr(8)))})), Result::Failed);
    EXPECT_TRUE(context.deferredItems.empty());
}

TEST_F(Reading, NotifiesTheObserversAlsoOnFailure) {
    Trace delegate;
    Trace listener;
    context.delegate = &delegate;
    context.listener = &listener;
    std::string wrongTag = plainItem;
    wrongTag[12] = 'x';
    // Child 1 fails at its header, so it is begun and ended without a child list, and child 2 is
    // never reached. The root's list and the root itself are still closed.
    EXPECT_EQ(read(root({child(0, plainItem), child(1, wrongTag), child(2, plainItem)})), Result::BadHeader);
    EXPECT_EQ(delegate.events, "([([])()])");
    EXPECT_EQ(listener.events, delegate.events);

    std::string newerBlock = root();
    // In a childless root the eighth byte from the end belongs to the version of its last block.
    newerBlock[newerBlock.size() - 8] = 2;
    EXPECT_EQ(read(newerBlock), Result::UnsupportedVersion);
}

/// A preset read with everything deferred.
class LoadingLater : public SoundTest {
protected:
    LoadingLater() {
        // Listing the base type Item holds back the types derived from it too, so the root and the
        // preset become placeholders as well.
        context.filterMode = FilterMode::AllButListed;
        context.filterTypes = {TypeId::Item};
        EXPECT_EQ(read(file), Result::Success);
    }

    /// The root, the preset and its three children: P for a placeholder, L for a loaded item.
    std::string states() {
        std::string marks = at({}).isPlaceholder() ? "P" : "L";
        // The iterator begins below the root, which is why the root's mark is set first. The
        // preset comes second and its children follow in order.
        for (ItemIterator<HItem> items(repository.root()); items.current().isValid(); items.next())
            marks += Repository::itemOf(items.current())->isPlaceholder() ? 'P' : 'L';
        return marks;
    }

    const std::string file = presetFile("Echo", "state");
    // This is a view into the string above and must be declared after it, since members are
    // initialised in the order of their declaration.
    SpanReader stream{bytesOf(file)};
};

TEST_F(LoadingLater, BringsTheGoverningPresetAndTheRootAlong) {
    EXPECT_EQ(states(), "PPPPP");
    // True does not mean that the item itself was loaded: here only the root and the preset that
    // governs it were. Passing the records alone, as below, leaves the filter out.
    EXPECT_TRUE(repository.loadItem(HItem(&at({0, 0})), stream, context, 0));
    EXPECT_EQ(states(), "LLPPP") << "the context's filter still rejects the item itself";
    EXPECT_TRUE(repository.loadItem(HItem(&at({0, 0})), stream, context.deferredItems, 0));
    EXPECT_EQ(states(), "LLLPP");
    EXPECT_EQ(repository.soundMetadata(firstPreset())->soundName, "Echo");
}

TEST_F(LoadingLater, GoesAsManyLevelsDownAsAsked) {
    const TEST::TemporaryFolder folder;
    // The file does not exist yet. The failed attempt must leave the records usable, because the
    // next call needs them.
    EXPECT_FALSE(repository.loadItem(repository.root(), folder / "a.qvfx", context.deferredItems, 1));
    TEST::writeFile(folder / "a.qvfx", file);
    // Depth counts from the item asked for: 0 loads it alone, 1 also its children. The limit for
    // reading differs, as there the root is already level 1.
    EXPECT_TRUE(repository.loadItem(repository.root(), folder / "a.qvfx", context.deferredItems, 1));
    EXPECT_EQ(states(), "LLPPP");
    EXPECT_TRUE(repository.loadItem(repository.root(), folder / "a.qvfx", context.deferredItems, unlimitedDepth));
    EXPECT_EQ(stateOf(firstPreset()), "state");
}

TEST_F(LoadingLater, LeavesAPlaceholderWhenItFails) {
    // Three refusals follow: an invalid handle, a placeholder without a record and an item that
    // stands outside the tree.
    EXPECT_FALSE(repository.loadItem(HItem(), stream, context, 0));
    EXPECT_FALSE(repository.loadItem(firstPreset(), stream, DeferredItems(), 0));
    Item ungoverned;
    EXPECT_FALSE(repository.loadItem(HItem(&ungoverned), stream, context, 0));

    // The bytes end just before the sound name. The root and the preset are loaded first and stay
    // so, while the item whose bytes run out remains a placeholder.
    SpanReader cut(bytesOf(file).first(file.find(text("Echo"))));
    EXPECT_FALSE(repository.loadItem(HItem(&at({0, 0})), cut, context.deferredItems, 0));
    EXPECT_EQ(states(), "LLPPP");
}

TEST_F(Writing, StopsAtAPlaceholderWithEverySizeStillRight) {
    read(root({child(0, plainItem), child(1, plainItem)}));
    at({0}).setPlaceholder(true);
    const std::string bytes = written(at({}), Result::Placeholder);
    // The first child has its 12 bytes in front and 40 bytes of its own before the writer stops;
    // the second child is not begun. The sizes of the root and that child are still filled in to
    // match what was written.
    EXPECT_EQ(bytes.size(), root().size() + 12 + 40);
    EXPECT_EQ(bytes.substr(0, 8), u64(bytes.size()));
    EXPECT_EQ(bytes.substr(bytes.size() - 40, 8), u64(40));
}

TEST_F(Writing, FailsWhereverTheStreamRunsFull) {
    read(presetFile("Echo", "state"));
    const std::size_t needed = written().size();
    // Every buffer too small by one byte or more must give a failure, and one of exactly the
    // needed size must do.
    for (std::size_t room = 1; room <= needed; ++room) {
        std::vector<std::uint8_t> buffer(room);
        GP::MemoryStream stream;
        stream.storage().open(GP::OpenMode::Write, buffer.data(), room);
        ASSERT_EQ(repository.write(stream), successIf(room == needed)) << room;
    }
}

class Files : public SoundTest {
protected:
    Files() {
        TEST::writeFile(path, oldFile);
        EXPECT_EQ(repository.readFile(path), Result::Success);
    }

    void expectOnlyTheOldFile() const {
        EXPECT_EQ(TEST::readFile(path), oldFile);
        // A single entry in the folder shows that no temporary file was left beside the container.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    }

    const TEST::TemporaryFolder folder;
    const std::filesystem::path path = folder / "Echo.qvfx";
    const std::string oldFile = presetFile("Echo", "state");
};

TEST_F(Files, HoldWhatAStreamWould) {
    repository.setSoundName(firstPreset(), "Renamed");
    ASSERT_EQ(repository.writeFile(path), Result::Success);
    EXPECT_EQ(TEST::readFile(path), written());
}

TEST_F(Files, CanBeReadThroughAMappedView) {
    GP::FileStream stream;
    ASSERT_TRUE(stream.file().openMapped(path, GP::OpenMode::Read));
    ASSERT_EQ(repository.read(stream), Result::Success);
    EXPECT_EQ(stateOf(firstPreset()), "state");
}

TEST_F(Files, ThatCannotBeOpenedLeaveTheTreeAlone) {
    EXPECT_EQ(repository.readFile(folder / "missing"), Result::CannotOpen);
    // A folder exists but cannot be read as a file, and it gives the same result as a missing
    // path.
    EXPECT_EQ(repository.readFile(folder.path()), Result::CannotOpen);
    EXPECT_EQ(repository.writeFile(folder / "missing/a.qvfx"), Result::CannotOpen);
    EXPECT_EQ(repository.writeContainerItem(path, "item"), Result::Failed);
    EXPECT_EQ(stateOf(firstPreset()), "state");
    expectOnlyTheOldFile();
}

TEST_F(Files, SurviveATreeThatCannotBeWritten) {
    // The placeholder is the preset's third child, so the writer gets part of the way before it
    // stops. The old file survives only if unfinished output never takes its place.
    at({0, 2}).setPlaceholder(true);
    EXPECT_EQ(repository.writeFile(path), Result::Placeholder);
    expectOnlyTheOldFile();
}

TEST_F(Files, SurviveAFullDisk) {
    // Runs in the child process of the death test, so the limit and the signal setting do not
    // reach other tests. With SIGXFSZ at its default, passing 500 bytes would kill the process;
    // ignored, it makes the write fail with an error.
    const auto writeWithLittleRoom = [&] {
        const rlimit limit{500, 500};
        std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limit);
        // _Exit runs no destructors, so the child does not tear down the fixture while the parent
        // still has to look at the folder. The exit status carries the Result.
        std::_Exit(static_cast<int>(repository.writeFile(path)));
    };
    EXPECT_EXIT(writeWithLittleRoom(), testing::ExitedWithCode(static_cast<int>(Result::Failed)), "");
    expectOnlyTheOldFile();
}

TEST_F(Files, MayHoldTheTreeAsOneItemOfAContainer) {
    // The header and the table entries take 160 bytes each. Longer input would make the
    // subtraction wrap around.
    const auto padded = [](std::string bytes) { return bytes.append(160 - bytes.size(), '\0'); };
    const auto entry = [&](std::uint64_t offset, std::string_view name) {
        return padded(u64(offset) + std::string(24, '\0') + text(name).substr(4));
    };
    const std::string inner = presetFile("Inner", "contained");
    // An item ends where the next entry begins: "cut" gets the first 100 bytes, "whole" starts at
    // 100, and the nameless last entry marks the end of the data. "cut" must fail although more
    // bytes follow it.
    const std::string data = inner.substr(0, 100) + inner + "junk";
    const std::string header =
        u64(0) + std::string(8, '\xF0') + words({3, 0}) + u64(data.size()) + "/\\ QV FC TOC  /\\";
    TEST::writeFile(folder / "pack", padded(header) + entry(0, "cut") + entry(100, "whole") +
                                         entry(100 + inner.size(), "junk") + entry(data.size(), "") + data);

    // The name is asked for with a leading "<" that the table does not store.
    ASSERT_EQ(repository.readContainerItem(folder / "pack", "<whole", context), Result::Success);
    EXPECT_EQ(stateOf(firstPreset()), "contained");
    EXPECT_EQ(repository.readContainerItem(folder / "pack", "<cut", context), Result::Failed);
    EXPECT_EQ(repository.readContainerItem(folder / "pack", "<missing", context), Result::CannotOpen);
    ASSERT_EQ(repository.readContainerItem(path, "", context), Result::Success);
    EXPECT_EQ(stateOf(firstPreset()), "state");
}

TEST_F(Files, TooLargeToBufferAreParsedInPlace) {
    // The file grows to 2^40 bytes, one tebibyte, with zeros after the container. This takes a
    // file system with sparse files, and reading must ignore the tail.
    std::filesystem::resize_file(path, 1ull << 40);
    Repository large;
    ASSERT_EQ(large.readFile(path), Result::Success);
    EXPECT_EQ(written(*Repository::itemOf(large.root())), written());
}

} // namespace

} // namespace QV::SOUND
