/*
 * Tests presets through the repository's own calls: name, author, factory flag, packing, and the
 * state inside the content record. A test usually reads a hand-built file, changes it through a
 * handle, writes it, and compares the bytes or reads them again. Other tests check that content
 * which is enciphered, missing, of the wrong type or held by a placeholder makes a call fail
 * without altering what is stored.
 */
#include "SoundTest.h"

#include "sound/support/FastLz.h"

namespace QV::SOUND {
namespace {

using Presets = SoundTest;

// The final 1 marks the content as enciphered. The packed bytes are not valid FastLZ, so any
// attempt to unpack them would fail.
const std::string encipheredContent = record(frame(116, packedFrame(500, "not FastLZ at all"), u8(1)));

TEST_F(Presets, ANewOneIsStoredInTheDocumentedLayout) {
    const std::string state(300, 's');
    const HPreset preset = repository.addPreset(repository.root());
    fixIds(at({}));
    ASSERT_TRUE(repository.setContentCompressed(preset, true));
    ASSERT_TRUE(repository.setPresetChunkWriter(preset, writerOf(state), false));
    ASSERT_TRUE(repository.setSoundName(preset, "Echo"));

    const std::string raw = plainHolding(presetChunkItem(state));
    const std::string packed = stringOf(FASTLZ::compress(bytesOf(raw)));
    // The raw size is the state plus 204: 72 for the plain item, 12 for the child's key, tag and
    // type, and 120 for the chunk item around the state. With 300 bytes of state that is 504.
    const std::string content = record(frame(116, packedFrame(204 + state.size(), packed), u8(0)));
    const std::string assignments = record(frame(121, itemFrame, words({1, 0})));
    const std::string file =
        rootHolding(record(presetFrame(), {child(0, soundInfoItem("Echo")), child(2, assignments), child(1, content)}));
    EXPECT_EQ(content.size(), 130 + packed.size());
    EXPECT_EQ(written(), file);

    ASSERT_EQ(read(file), Result::Success);
    EXPECT_EQ(written(), file);
}

TEST_F(Presets, AStoredOneGivesItsNameAuthorAndState) {
    // E9 is the Latin-1 code of é; the name must come back as UTF-8.
    ASSERT_EQ(read(presetFile("Caf\xE9", "state")), Result::Success);
    const HPreset preset = firstPreset();
    EXPECT_EQ(repository.soundMetadata(preset)->soundName, "Café");
    EXPECT_EQ(repository.presetAuthoringApp(preset), 29u);
    // The first three groups of the id are little-endian numbers: the characters 0123 are the
    // bytes 30 31 32 33 and read as 0x33323130. The last eight bytes keep their order.
    EXPECT_EQ(*repository.itemUuid(preset),
              (Uuid{0x33323130, 0x3534, 0x3736, {'8', '9', 'a', 'b', 'c', 'd', 'e', 'f'}}));
    EXPECT_TRUE(repository.controllerAssignments(preset)->pages.empty());
    EXPECT_EQ(stateOf(preset), "state");

    // Asking for the state did not hang the unpacked items into the tree. Once packing is turned
    // off, the content has a real child with a proper parent.
    EXPECT_EQ(at({0, 1}).childCount(), 0u);
    ASSERT_TRUE(repository.setContentCompressed(preset, false));
    EXPECT_EQ(at({0, 1, 0}).parent(), &at({0, 1}));
    ASSERT_EQ(read(written()), Result::Success);
    EXPECT_EQ(stateOf(firstPreset()), "state");
}

TEST_F(Presets, KeepTheFactoryFlagUntilTheApplicationStampsThemAsItsOwn) {
    load(record(presetFrame(true)));
    EXPECT_TRUE(repository.isFactoryPreset(firstPreset()));
    EXPECT_EQ(written(), rootHolding(record(presetFrame(true))));
    // Stamping clears the factory flag even when the application number stays 29, and the version
    // text keeps its pre-release and build parts.
    EXPECT_TRUE(repository.setPresetAuthoringApp(firstPreset(), 29, GP::Version::parse("2.0.0-rc.1+x7")));
    EXPECT_EQ(written(), rootHolding(record(presetFrame(false, "2.0.0-rc.1+x7"))));
}

TEST_F(Presets, AFailingWriterLeavesTheOldState) {
    read(presetFile("A", "old"));
    // This writer puts out some bytes before it reports failure, and they must not replace the old
    // state.
    EXPECT_FALSE(repository.setPresetChunkWriter(firstPreset(), writerOf("half of the new", false), false));
    EXPECT_FALSE(repository.setPresetChunkWriter(firstPreset(), nullptr, true));
    ASSERT_EQ(read(written()), Result::Success);
    EXPECT_EQ(stateOf(firstPreset()), "old");
}

TEST_F(Presets, ADeferredWriterServesOneSuccessfulWrite) {
    read(presetFile("A", "old"));
    int calls = 0;
    // Fails on call 1 and succeeds on call 2. The total of 2 below shows that neither setting the
    // writer nor asking for the state calls it, and that the third write does not either, which is
    // why that file has no state.
    const auto secondTimeLucky = [&](GP::Stream& stream) { return writerOf("new", ++calls > 1)(stream); };
    ASSERT_TRUE(repository.setPresetChunkWriter(firstPreset(), secondTimeLucky, true));
    EXPECT_EQ(stateOf(firstPreset()), std::nullopt);

    written(at({}), Result::Failed);
    const std::string first = written();
    const std::string second = written();
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(read(first), Result::Success);
    EXPECT_EQ(stateOf(firstPreset()), "new");
    ASSERT_EQ(read(second), Result::Success);
    EXPECT_EQ(stateOf(firstPreset()), std::nullopt);
}

TEST_F(Presets, EncipheredContentSurvivesEverything) {
    const std::string withOwnChunk =
        record(frame(116, packedFrame(9, "secret"), u8(1)), {child(0, presetChunkItem("x"))});
    const std::string notPacked = record(frame(116, inlineFrame(plainHolding(presetChunkItem("x"))), u8(1)));
    for (const std::string& content : {encipheredContent, withOwnChunk, notPacked}) {
        const std::string stored = record(presetFrame(), {child(1, content)});
        load(stored);
        const bool packed = content != notPacked;
        EXPECT_FALSE(repository.setPresetChunkWriter(firstPreset(), writerOf("new"), false));
        EXPECT_FALSE(repository.setPresetChunkWriter(firstPreset(), writerOf("new"), true));
        // The other form is refused because the bytes cannot be converted; asking for the form
        // they already have changes nothing and succeeds.
        EXPECT_FALSE(repository.setContentCompressed(firstPreset(), !packed));
        EXPECT_TRUE(repository.setContentCompressed(firstPreset(), packed));
        EXPECT_EQ(written(), rootHolding(stored));
    }

    const auto clone = load(encipheredContent).clone();
    fixIds(*clone);
    EXPECT_EQ(written(*clone), encipheredContent);
}

TEST_F(Presets, MissingOrWronglyTypedPartsAreRefused) {
    const std::string bank = record(bankFrame("B"));
    const std::string wrongParts = record(presetFrame(), {child(0, bank), child(1, bank), child(2, bank)});
    const std::string wrongChunk =
        record(presetFrame(), {child(1, record(frame(116, inlineFrame(plainHolding(bank)), u8(0))))});
    for (const std::string& stored : {record(presetFrame()), wrongParts, wrongChunk, bank}) {
        const HItem item(&load(stored));
        repository.setSoundMetadata(item, {});
        EXPECT_EQ(repository.soundMetadata(item), nullptr);
        EXPECT_EQ(repository.controllerAssignments(item), nullptr);
        EXPECT_FALSE(repository.setSoundName(item, "name"));
        EXPECT_FALSE(repository.setPresetChunkWriter(item, writerOf("state"), false));
        EXPECT_EQ(stateOf(item), std::nullopt);
        EXPECT_EQ(written(), rootHolding(stored));
        // This comes after the byte comparison because it may change the content. Only wrongChunk
        // has a content record, so only there does it succeed.
        EXPECT_EQ(repository.setContentCompressed(item, true), stored == wrongChunk);
    }
    EXPECT_EQ(repository.itemUuid(HItem()), nullptr);
    EXPECT_FALSE(repository.addPreset(HItem()).isValid());
    EXPECT_FALSE(repository.addPreset(repository.addPreset(repository.root())).isValid());
}

TEST_F(Presets, AWrapperThatOnlyClaimsToBeOneIsNoPreset) {
    // Items from this factory carry the type number of a preset without being of its class, so isA
    // agrees while the handle is not valid. Being static, the factory outlives the test body that
    // hands over its address.
    static const ItemFactory plainFactory;
    setItemFactory(&plainFactory);
    const std::string file = presetFile("A", "state");
    ASSERT_EQ(read(file), Result::Success);

    const HItem item(&at({0}));
    EXPECT_TRUE(at({0}).isA(TypeId::Preset));
    EXPECT_FALSE(HPreset(item).isValid());
    EXPECT_EQ(repository.presetAuthoringApp(item), 0u);
    EXPECT_FALSE(repository.setPresetAuthoringApp(item, 1, {}));
    EXPECT_EQ(repository.soundMetadata(item), nullptr);
    EXPECT_FALSE(repository.addPreset(repository.root()).isValid());
    EXPECT_EQ(written(), file);
}

TEST_F(Presets, PlaceholdersCountAsAbsent) {
    context.filterMode = FilterMode::AllButListed;
    context.filterTypes = {TypeId::Preset};
    read(presetFile("A", "state"));
    EXPECT_EQ(repository.presetAuthoringApp(firstPreset()), 0u);
    EXPECT_EQ(repository.soundMetadata(firstPreset()), nullptr);
    EXPECT_EQ(stateOf(firstPreset()), std::nullopt);

    // The preset itself is real this time, and the listed parts inside it become the placeholders.
    context.filterTypes = {TypeId::SoundInfoItem, TypeId::EncryptionItem};
    read(presetFile("A", "state"));
    EXPECT_FALSE(repository.setSoundName(firstPreset(), "B"));
    EXPECT_FALSE(repository.setContentCompressed(firstPreset(), true));
}

} // namespace

} // namespace QV::SOUND
