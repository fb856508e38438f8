/*
 * Checks items that keep a whole tree inside their own record, either inline or packed. The tests
 * compare the written bytes with the stored ones, because a tree that is only read must come back
 * unchanged whichever packer made it. Others move children between an item and its stored root, or
 * set nesting and expansion against their limits. Hand-made frames stand in for damaged or foreign
 * data, while reallyPacked gives what the library itself would write.
 */
#include "SoundTest.h"

#include "sound/items/subtrees/AppSpecific.h"
#include "sound/items/subtrees/EncryptionItem.h"
#include "sound/support/FastLz.h"

namespace QV::SOUND {
namespace {

using Subtrees = SoundTest;

std::string reallyPacked(const std::string& storedRoot) {
    return record(packedFrame(storedRoot.size(), stringOf(FASTLZ::compress(bytesOf(storedRoot)))));
}

TEST_F(Subtrees, AreReadWholeWhateverTheDepthLimitAndTheFilter) {
    // The bank lies deeper than the limit of 2 and is of the type held back, so either setting
    // would cut the content short if it applied inside.
    const std::string content = plainHolding(plainHolding(record(bankFrame("Deep"))));
    context.depthLimit = 2;
    context.filterMode = FilterMode::AllButListed;
    context.filterTypes = {TypeId::Bank};
    for (const std::string& stored : {reallyPacked(content), record(inlineFrame(content))}) {
        load(stored);
        EXPECT_TRUE(context.deferredItems.empty());
        // The caller's limit must be the same after the read as before it.
        EXPECT_EQ(context.depthLimit, 2u);
        EXPECT_EQ(written(), rootHolding(stored));
    }
}

TEST_F(Subtrees, OnlyTheOwningApplicationSeesItsContent) {
    // The fixture starts the library as application 29. For it the stored child becomes the item's
    // own; for 30 it stays below the stored root. The written bytes are alike in both cases.
    for (const std::uint32_t appId : {29, 30}) {
        const std::string stored =
            record(frame(117, inlineFrame(plainHolding(plainItem)), u32(appId) + text("1.0.0.0")));
        auto& item = load<AppSpecific>(stored);
        EXPECT_EQ(written(item), stored);
        EXPECT_EQ(item.childCount(), appId == 29 ? 1u : 0u);
        EXPECT_EQ(item.storedRoot().childCount(), appId == 29 ? 0u : 1u);
    }
}

TEST_F(Subtrees, ACollapseThatMeetsAUsedKeyLosesNoChild) {
    // The stored root already has a child with key 0. Child 5 moves in first, child 0 then meets
    // the used key and stays, and child 6 is not tried any more, so every child is still in one of
    // the two places.
    auto& item = load<EncryptionItem>(record(frame(116, inlineFrame(plainHolding(plainItem)), u8(0)),
                                             {child(5, plainItem), child(0, plainItem), child(6, plainItem)}));
    EXPECT_FALSE(item.collapseChildren());
    const std::string storedRoot = record(itemFrame, {child(0, plainItem), child(5, plainItem)});
    EXPECT_EQ(written(item),
              record(frame(116, inlineFrame(storedRoot), u8(0)), {child(0, plainItem), child(6, plainItem)}));
}

TEST_F(Subtrees, KeepTheBytesOfAnotherPackerUntilTheirTreeChanges) {
    const std::string content = plainHolding(record(bankFrame("Theirs")));
    const std::string theirs = record(packedFrame(content));
    // If both packers gave the same bytes, the checks below could not tell kept bytes from freshly
    // packed ones.
    ASSERT_NE(theirs, reallyPacked(content));
    auto& item = load<SubtreeItem>(theirs);
    EXPECT_EQ(written(item), theirs);

    // The change is made on the stored root and not through the item that holds it, so the write
    // has to notice that the kept bytes are out of date.
    item.storedRoot().clearChildren();
    EXPECT_EQ(written(item), reallyPacked(plainItem));
}

TEST_F(Subtrees, PackedBytesThatDoNotExpandAreKept) {
    // The frame promises 80 bytes that its content cannot give. After the failed read the item
    // still holds the packed bytes: it refuses to turn them inline and writes them as they came.
    const std::string stored = record(packedFrame(80, "damaged"));
    SubtreeItem item;
    SpanReader stream(bytesOf(stored));
    EXPECT_EQ(readItem(item, stream, context), Result::BadPackedData);
    EXPECT_FALSE(item.setCompressed(false));
    EXPECT_EQ(written(item), stored);
    EXPECT_EQ(SubtreeItem().expandStored(context), Result::Failed);
}

TEST_F(Subtrees, NestingIsCappedAcrossThem) {
    using Wrap = std::string (*)(const std::string&);
    for (const Wrap wrap : std::initializer_list<Wrap>{
             [](const std::string& inner) { return plainHolding(plainHolding(inner)); },
             [](const std::string& inner) { return record(inlineFrame(plainHolding(inner))); },
             [](const std::string& inner) { return reallyPacked(plainHolding(inner)); },
         }) {
        std::string nested = plainItem;
        // Each wrap adds two levels, and the start value of 2 stands for the root and the plain
        // item. If maxNesting were 8, three wraps would give 8 levels, just allowed; the extra
        // plain item above makes it 9.
        for (std::uint32_t depth = 2; depth < maxNesting; depth += 2)
            nested = wrap(nested);
        EXPECT_EQ(read(rootHolding(plainHolding(nested))), Result::Failed);
        ASSERT_EQ(read(rootHolding(nested)), Result::Success);
        // Comparing inside EXPECT_TRUE keeps long binary strings out of the message.
        EXPECT_TRUE(written() == rootHolding(nested));

        // A tree can also become too deep in memory. One more item above the copied root takes it
        // past the cap, and the writer must refuse it.
        Item above;
        above.addChild(at({}).clone());
        written(above, Result::Failed);
    }
}

TEST_F(Subtrees, PackingWithinPackingCannotExhaustTheMemory) {
    // Two million equal bytes pack down so well that the file stays under 10,000 bytes, while the
    // record inside claims to expand to 300,000,000. The read must fail on that claim.
    const std::string tokens(2'000'000, '\xFF');
    const std::string bomb = record(packedFrame(300'000'000, tokens));
    const std::string file = rootHolding(reallyPacked(plainHolding(bomb)));
    ASSERT_LT(file.size(), 10'000u);
    EXPECT_EQ(read(file), Result::Failed);
}

TEST_F(Subtrees, SiblingsShareWhatPackingWithinPackingMayExpandTo) {
    const std::string twicePacked = reallyPacked(plainHolding(reallyPacked(plainItem)));
    const std::string siblings = record(itemFrame, {child(0, twicePacked), child(1, twicePacked)});
    // Each sibling expands one plain item within its outer packing, so together they need exactly
    // twice its size. One byte less fails at the second sibling; the outer expansion is not
    // charged.
    for (const std::size_t budget : {2 * plainItem.size(), 2 * plainItem.size() - 1}) {
        Item item;
        SpanReader stream(bytesOf(siblings));
        context.nestedExpansionLeft = budget;
        EXPECT_EQ(readItem(item, stream, context), successIf(budget == 2 * plainItem.size()));
    }
    // The last pass left less in the context than the siblings need, so this succeeds only because
    // the read sets the budget anew.
    EXPECT_EQ(read(rootHolding(siblings)), Result::Success) << "each read of a repository starts afresh";
}

} // namespace

} // namespace QV::SOUND
