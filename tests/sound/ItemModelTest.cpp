/*
 * Tests the tree of sound items: where children are filed, how trees are cloned and searched, and
 * what happens to stored types that no class knows. Most tests compose the stored bytes from the
 * layout helpers, read them into the fixture's repository, and compare what is written back with
 * the same bytes. Items are made by the current factory, which one test takes away. Unknown types
 * are wrapped in a generic item that has to return their frames unchanged.
 */
#include "ItemSamples.h"
#include "SoundTest.h"

#include "sound/items/RepositoryRoot.h"
#include "sound/items/banks/BankContainer.h"
#include "sound/items/banks/PresetContainer.h"
#include "sound/items/subtrees/AppSpecific.h"

namespace QV::SOUND {
namespace {

using ItemModel = SoundTest;
using UnknownTypes = SoundTest;

// Lists the types from the most derived class to the base, so 200, 101, 106, 1 is an unknown class
// derived from 101. The other fields of a frame keep their defaults.
FrameChain chainOf(std::initializer_list<std::uint32_t> types) {
    FrameChain chain;
    for (const std::uint32_t type : types)
        chain.push_back({.type = TypeId{type}});
    return chain;
}

TEST_F(ItemModel, EachClassFilesAChildByItsOwnRule) {
    using Keys = std::vector<std::uint32_t>;
    // Each case gives the parent, the child and the keys that lead from the one to the other.
    // {100, 0} means child 0 of a container that has key 100 in the parent; no keys means that the
    // parent refuses the child.
    const std::vector<std::tuple<TypeId, TypeId, Keys>> cases{
        {TypeId::Item, TypeId::Bank, {0}},
        {TypeId::Module, TypeId::Item, {2}},
        {TypeId::BankContainer, TypeId::Bank, {100}},
        {TypeId::BankContainer, TypeId::Preset, {}},
        {TypeId::PresetContainer, TypeId::Preset, {100}},
        {TypeId::PresetContainer, TypeId::Module, {}},
        {TypeId::Bank, TypeId::Preset, {0, 100}},
        {TypeId::Bank, TypeId::Bank, {}},
        {TypeId::ModuleBank, TypeId::Module, {0}},
        {TypeId::ModuleBank, TypeId::Preset, {}},
        {TypeId::Resources, TypeId::AudioSampleItem, {100, 0}},
        {TypeId::Resources, TypeId::PictureItem, {101, 0}},
        {TypeId::Resources, TypeId::BinaryChunkItem, {102, 0}},
        {TypeId::Resources, TypeId::PresetChunkItem, {}},
        {TypeId::Preset, TypeId::Item, {}},
    };
    for (const auto& [parentType, childType, expected] : cases) {
        const auto parent = createItem(parentType);
        auto offered = createItem(childType);
        // Remembered before the move. The item lives on either way: in the tree when accepted, in
        // offered when refused.
        const Item* item = offered.get();
        SCOPED_TRACE(std::string(item->typeName()) + " in " + parent->typeName());
        EXPECT_FALSE(parent->addChild(nullptr));
        EXPECT_EQ(parent->addChild(std::move(offered)), !expected.empty());
        // A refused child stays with the caller, so the pointer may be emptied only on success.
        EXPECT_EQ(offered != nullptr, expected.empty());

        Keys keys;
        // Climbs from the item to the top and puts each key in front, so the path reads downwards.
        // A refused item has no parent and leaves the path empty.
        for (; item->parent(); item = item->parent())
            keys.insert(keys.begin(), item->parent()->childKey(item));
        EXPECT_EQ(keys, expected);
    }
}

TEST_F(ItemModel, KeysAreUniqueAndSoughtFromTheChildCount) {
    Item item;
    item.attach(2, createItem(TypeId::Item));
    item.attach(0, createItem(TypeId::Item));
    EXPECT_FALSE(item.attach(2, createItem(TypeId::Item)));
    // With two children the search starts at key 2, which is taken, so the new child gets 3.
    item.addChild(createItem(TypeId::Item));
    EXPECT_EQ(item.childKey(item.childAt(2)), 3u);
    EXPECT_EQ(item.childAt(3), nullptr);

    // Children stand in the order of attachment, not of keys: the first is the one with key 2,
    // which is why that key is free again below.
    const auto detached = item.detach(item.childAt(0));
    EXPECT_EQ(detached->parent(), nullptr);
    EXPECT_EQ(item.childKey(detached.get()), Item::noKey);
    EXPECT_EQ(item.firstFreeKey(2), 2u);
    // The highest usable key is one below noKey. Once it is taken, a search from there finds
    // nothing and says so with noKey.
    item.attach(Item::noKey - 1, createItem(TypeId::Item));
    EXPECT_EQ(item.firstFreeKey(Item::noKey - 1), Item::noKey);
}

TEST_F(ItemModel, BanksAndPresetsComeFromTheCurrentFactory) {
    BankContainer banks;
    banks.addBank();
    Bank* bank = banks.addBank();
    EXPECT_EQ(banks.childKey(bank), 101u);
    EXPECT_EQ(bank->addPreset()->authoringAppId, 29u);
    EXPECT_EQ(bank->childWithKey<PresetContainer>(0)->presetCount(), 1u);
    // Here a plain item occupies key 0, where a bank has its preset container, so there is nowhere
    // to put a preset.
    EXPECT_EQ(load<Bank>(record(bankFrame(""), {child(0, plainItem)})).addPreset(), nullptr);

    // Both the number and the domain must be known: 119 has no class, and the number of a preset
    // means nothing in domain 1.
    EXPECT_EQ(createItem(TypeId{119}), nullptr);
    EXPECT_EQ(createItem({TypeId::Preset, Domain{1}}), nullptr);
    // Without a factory nothing can be created, neither by a container, nor by a new preset for
    // itself, nor by reading.
    setItemFactory(nullptr);
    EXPECT_EQ(banks.addBank(), nullptr);
    EXPECT_EQ(Preset().childCount(), 0u);
    EXPECT_EQ(read(rootHolding(plainItem)), Result::UnknownType);
    EXPECT_EQ(at<RepositoryRoot>({}).useCount(), 1u);
}

TEST_F(ItemModel, ACloneIsTheSameTreeWithFreshIds) {
    // The frames expected of clones that leave something out. A module bank loses its name and a
    // preset chunk its data, while its numbers 5 and 6 stay; a repository root keeps its versions
    // and type but not the reference or the identifier.
    const std::map<std::string, std::string> notCopiedWhole{
        {"ModuleBank", frame(123, itemFrame, text(""))},
        {"PresetChunkItem", frame(109, itemFrame, u32(1) + binaryChunk("") + words({5, 6}))},
        {"RepositoryRoot",
         frame(118, carryingFrame, words({0x10700E, 4, 5, 1, 0}) + texts({"", "", "000"}) + std::string(16, '\0'))},
    };
    for (const ItemSample& sample : itemSamples) {
        SCOPED_TRACE(sample.typeName);
        const Item& source = load(record(sample.frames, {child(7, plainItem)}));
        const auto clone = source.clone();
        // The clone names its source's parent at once, while its own children name the clone.
        EXPECT_EQ(clone->parent(), source.parent());
        EXPECT_NE(clone->id(), source.id());
        EXPECT_NE(clone->childWithKey(7)->id(), source.id());
        EXPECT_EQ(clone->childWithKey(7)->parent(), clone.get());

        // The sample's frames describe the item without children, and ids are new in each clone,
        // so both have to be evened out before the bytes can be compared.
        clone->clearChildren();
        fixIds(*clone);
        const auto partial = notCopiedWhole.find(sample.typeName);
        EXPECT_EQ(written(*clone), record(partial != notCopiedWhole.end() ? partial->second : sample.frames));
    }
    AppSpecific compressed;
    // Whether to compress is not copied along.
    compressed.setCompressed(true);
    EXPECT_FALSE(AppSpecific(compressed).isCompressed());
}

TEST_F(ItemModel, TheIteratorFindsPresetsBreadthFirstWithinItsLimit) {
    // Presets lie at depth 1 with keys 1 and 3, at depth 2 under the first of these, and at depth
    // 3 inside two plain items. The one under key 2 is hidden in a subtree's own data, which the
    // search does not enter.
    const std::string preset = record(presetFrame());
    read(root({child(0, plainHolding(plainHolding(preset))), child(1, record(presetFrame(), {child(5, preset)})),
               child(2, record(inlineFrame(plainHolding(preset)))), child(3, preset)}));
    const auto found = [](Item& start, std::uint32_t limit) {
        std::vector<Item*> items;
        for (ItemIterator<HPreset> presets(HItem(&start), limit); presets.current().isValid(); presets.next())
            items.push_back(Repository::itemOf(presets.current()));
        return items;
    };
    // The nearer levels come first, so {0, 0, 0} is last although its branch has the lowest key. A
    // limit of 2 cuts off just that one.
    EXPECT_EQ(found(at({}), unlimitedDepth), (std::vector{&at({1}), &at({3}), &at({1, 5}), &at({0, 0, 0})}));
    EXPECT_EQ(found(at({}), 2).size(), 3u);
    EXPECT_EQ(found(at({}), 0).size(), 0u);
    // The search covers what lies below its start, never the start itself.
    EXPECT_EQ(found(at({1}), unlimitedDepth), std::vector{&at({1, 5})});
    EXPECT_FALSE(ItemIterator<HPreset>(HItem()).current().isValid());
}

TEST_F(UnknownTypes, AreWrappedAsTheFirstKnownClassInTheOrderOfTrial) {
    // A class counts as known only if the whole rest of the chain fits it: 101 over 106 and 1 is a
    // preset, but 101 directly over 1 is just an item, as is a bank's number from another domain.
    for (const auto& [chain, name] : std::vector<std::pair<FrameChain, std::string>>{
             {chainOf({200, 101, 106, 1}), "GenericPreset"},
             {chainOf({200, 118, 106, 1}), "GenericAuthorization"},
             {chainOf({200, 114, 104, 1}), "GenericBinaryChunkItem"},
             {chainOf({200, 117, 115, 1}), "GenericSubtreeItem"},
             {chainOf({200, 123, 1}), "GenericModuleBank"},
             {chainOf({200, 101, 1}), "GenericItem"},
             {{{.type = {TypeId{200}}}, {.type = {TypeId::Bank, Domain{1}}}}, "GenericItem"},
         }) {
        const auto item = RepositoryFactory::instance().createGeneric(chain);
        EXPECT_EQ(item->typeName(), name);
        EXPECT_EQ(item->typeId(), TypeId{200});
        EXPECT_TRUE(item->isA(TypeId{200}) && item->isA(TypeId::Item));
    }
    EXPECT_EQ(RepositoryFactory::instance().createGeneric({})->domain(), Domain{0});
}

TEST_F(UnknownTypes, KeepTheirFramesAroundAKnownOneThatChanges) {
    // Wraps a bank in two unknown frames, each with a payload behind the inner frame. Bytes 8 to
    // 11 of a frame name its domain, so the replacement makes the outer one foreign in domain as
    // well as in number.
    const auto stored = [](std::string_view name) {
        std::string outer = frame(201, frame(200, bankFrame(name), "inner"), "outer payload", 9);
        return record(outer.replace(8, 4, "ELSE").replace(16, 4, u32(3)), {child(4, plainItem)});
    };
    auto& bank = load<Bank>(stored("A"));
    EXPECT_EQ(propertiesOf(bank), "generic-item-size=26;bankname=A;");
    EXPECT_EQ(written(), rootHolding(stored("A")));

    // The longer name makes the bank's frame grow, so the sizes of both frames around it have to
    // grow too, while their payloads and the child stay as they were.
    bank.name = "A longer name";
    const auto clone = bank.clone();
    fixIds(*clone);
    EXPECT_EQ(written(*clone), stored("A longer name"));

    const std::string withoutPayload = record(u64(44) + "DSVQ" + words({119, 1}) + itemFrame);
    EXPECT_EQ(propertiesOf(load(withoutPayload)), "generic-item-size=0;");
    EXPECT_EQ(written(), rootHolding(withoutPayload));
}

TEST_F(UnknownTypes, AreRefusedWhenTheirFramesMakeNoSense) {
    const std::string unknown = frame(200, itemFrame, "payload");
    EXPECT_EQ(read(rootHolding(record(frame(200, "")))), Result::UnknownType);
    EXPECT_EQ(read(root({u32(0) + "DSVQ" + u32(201) + record(unknown)})), Result::UnknownType);
    // A size of 44 is the least that holds the inner frame, as the test above shows, so 43 is one
    // too few. The two large ones reach far beyond the data, and the last would overflow when
    // added to a position.
    for (const std::uint64_t size : {0ull, 43ull, 1ull << 40, ~0ull})
        EXPECT_EQ(read(rootHolding(record(u64(size) + unknown.substr(8)))), Result::Failed) << size;
}

TEST_F(UnknownTypes, AreKeptWholeWhenTheirChainDoesNotEndInTheFramesOfAKnownClass) {
    // Replacing the domain's four characters breaks the inner frame without changing any length.
    std::string damaged = packedFrame(plainHolding(plainItem));
    damaged.replace(8, 4, "6.VQ");
    // An encryption item's reader would take the Item frame for the subtree's, and the next 20 bytes for the Item's.
    const std::string enciphered = u8(1) + u32(100) + byteString("enciphered");
    const std::string headerless =
        frame(116, itemFrame, std::string(12, '\0') + words({1, 1}) + enciphered + u32(1) + u8(0x1f), 0);
    for (const std::string& frames :
         {frame(200, frame(116, damaged, u8(0x1f)), "kept"), frame(200, headerless, "kept")}) {
        // The item falls back to the plainest wrapper, and its bytes must come back exactly as
        // they were read.
        EXPECT_STREQ(load(record(frames)).typeName(), "GenericItem");
        EXPECT_EQ(written(), rootHolding(record(frames)));
    }
}

TEST_F(UnknownTypes, AreRefusedWhenTheirChainIsEndless) {
    std::string frames = itemFrame;
    // Starts from one frame and adds others until the chain has exactly the permitted length,
    // which still loads. One frame more is refused.
    for (std::size_t length = 1; length < maxFrameChainLength; ++length)
        frames = frame(200, frames);
    EXPECT_EQ(written(load(record(frames))), record(frames));
    EXPECT_EQ(read(rootHolding(record(frame(200, frames)))), Result::UnknownType);
}

} // namespace

} // namespace QV::SOUND
