/*
 * Tests the payload of each sampled item class: what it reads, shows as properties and writes
 * back. Most tests wrap hand-built frames in a record, load it below a root, and compare
 * properties or bytes with the expected ones. Others damage a single value and check the result
 * code, or start from new items and check their defaults. The rest cover older and newer versions,
 * swapped byte order, chunk data passed to a delegate, and placeholders.
 */
#include "ItemSamples.h"
#include "SoundTest.h"

#include "sound/items/RepositoryRoot.h"
#include "sound/items/banks/Bank.h"
#include "sound/items/presets/AutomationParameters.h"
#include "sound/items/presets/Module.h"
#include "sound/items/presets/Preset.h"
#include "sound/items/resources/AudioSampleItem.h"
#include "sound/items/resources/PictureItem.h"
#include "sound/items/subtrees/SubtreeItem.h"

namespace QV::SOUND {
namespace {

using Payloads = SoundTest;

TEST_F(Payloads, EveryClassShowsWhatWasStoredAndWritesTheSameBytes) {
    // The loop would pass over a lost sample in silence; this number makes the loss show.
    ASSERT_EQ(itemSamples.size(), 22u);
    for (const ItemSample& sample : itemSamples) {
        SCOPED_TRACE(sample.typeName);
        Item& item = load(record(sample.frames));
        EXPECT_EQ(item.typeName(), sample.typeName);
        if (sample.properties) {
            EXPECT_EQ(propertiesOf(item), sample.properties);
        }
        EXPECT_EQ(written(item), record(sample.frames));
    }
}

TEST_F(Payloads, FieldsThatNoPropertyShowsArriveInTheirPlaces) {
    // The three numbers differ from one another, so fields read in the wrong order would show.
    const auto& module = load<Module>(record(sampleFrames("Module")));
    EXPECT_EQ(std::tuple(module.appId, module.appVersion.build, module.moduleNumber), std::tuple(7u, 5, 11u));
    EXPECT_EQ(stringOf(module.carriedContent), "carried");
    EXPECT_EQ(load<AutomationParameters>(record(sampleFrames("AutomationParameters"))).parameters,
              std::vector<AutomationParameter>(2, {"Mix", "%", 1, 2, 3}));
    EXPECT_EQ(load<AudioSampleItem>(record(sampleFrames("AudioSampleItem"))).audio.channel(1)[0], -1);
}

TEST_F(Payloads, NewItemsWriteTheirDefaults) {
    const std::string version = u32(1) + text("1.6.3.0");
    const std::string content = record(frame(116, inlineFrame(plainItem), u8(0)),
                                       {child(0, record(frame(104, itemFrame, binaryChunk("") + u32(0))))});
    for (const auto& [type, expected] : std::map<TypeId, std::string>{
             {TypeId::Item, plainItem},
             {TypeId::RepositoryRoot, root()},
             {TypeId::Bank, record(bankFrame(""), {child(0, record(frame(103, itemFrame)))})},
             {TypeId::BankContainer, record(frame(102, itemFrame, u32(0xFFFFFFFF)))},
             {TypeId::InternalResourceReferenceItem, record(frame(113, itemFrame, words({0, 0xFFFFFFFF})))},
             {TypeId::AppSpecific, record(frame(117, inlineFrame(plainItem), u32(29) + text("1.6.3.0")))},
             {TypeId::Resources,
              record(frame(111, itemFrame), {child(100, plainItem), child(101, plainItem), child(102, plainItem)})},
             {TypeId::Module, record(frame(122, authorizationFrame, u32(29) + version + u32(0)),
                                     {child(0, soundInfoItem("")), child(1, content)})},
         }) {
        const auto item = createItem(type);
        // The expected records carry the fixed id, so the items must have it before their bytes
        // can be compared.
        fixIds(*item);
        EXPECT_EQ(written(*item), expected) << item->typeName();
    }
    EXPECT_EQ(plainItem.size(), 72u);
}

TEST_F(Payloads, EveryClassRefusesANewerPayloadVersion) {
    for (const ItemSample& sample : itemSamples) {
        std::string frames = sample.frames;
        const bool hasBase = frames != itemFrame;
        // The base starts at byte 20 and opens with its own size, so the outer version lies at 20
        // plus that size: 44 when the base is an item frame of 24 bytes. The item frame itself has
        // no base, and its version is at 20.
        const std::size_t baseSize = hasBase ? SpanReader(bytesOf(frames).subspan(20)).readUInt64() : 0;
        ++frames[20 + baseSize];
        EXPECT_EQ(read(rootHolding(record(frames))), Result::UnsupportedVersion) << sample.typeName;
    }
}

TEST_F(Payloads, DamageGivesItsResult) {
    const std::string newerItem = frame(1, "", "", 2);
    const std::string huge = u32(0xFFFFFFFF);
    const std::string sound = soundInfo("A");
    // Some of the numbers are measured. A carried authorization frame takes 48 bytes, so 47 is one
    // too few. The sound information is cut at 62, after three words, 22 bytes of texts and seven
    // words, so that the next word is the number of bank paths. A plain item has 72 bytes, so raw
    // sizes of 71 and 73 miss by one. The 72 letters unpack well but hold no header. The last two
    // cases are odd values that must still load.
    const std::vector<std::tuple<const char*, std::string, Result>> cases{
        {"newer base", frame(100, newerItem, text("A")), Result::UnsupportedVersion},
        {"newer base of automation", frame(120, newerItem, u32(0)), Result::Failed},
        {"version record", frame(101, authorizationFrame, u8(0) + words({29, 2}) + text("1")), Result::Failed},
        {"chunk version", frame(104, itemFrame, u32(2) + u64(0) + u32(0)), Result::Failed},
        {"preset chunk version", frame(109, itemFrame, u32(2) + binaryChunk("") + u64(0)), Result::Failed},
        {"reference version", frame(110, itemFrame, u32(2) + reference(0).substr(4)), Result::Failed},
        {"page version", frame(121, itemFrame, words({1, 1, 2, 0, 0})), Result::Failed},
        {"sound information version", frame(108, itemFrame, u32(3) + sound.substr(4)), Result::UnsupportedVersion},
        {"text length", frame(100, itemFrame, huge), Result::Failed},
        {"chunk size", frame(104, itemFrame, u32(1) + huge + huge), Result::Failed},
        {"carried size too small", u64(47) + authorizationFrame.substr(8), Result::Failed},
        {"carried size too large", u64(1ull << 60) + authorizationFrame.substr(8), Result::Failed},
        {"automation count", frame(120, itemFrame, huge), Result::Failed},
        {"entry count", frame(121, itemFrame, words({1, 1, 1}) + huge + text("")), Result::Failed},
        {"audio counts", frame(112, itemFrame, words({48000, 1}) + huge + u32(2)), Result::Failed},
        {"bank path count", frame(108, itemFrame, sound.substr(0, 62) + huge + huge), Result::BadSoundInfo},
        {"packed size", frame(115, itemFrame, u8(1) + u32(72) + huge), Result::Failed},
        {"raw size beyond any yield", packedFrame(0xFFFFFFFF, literalRuns(plainItem)), Result::BadPackedData},
        {"raw size off by one", packedFrame(73, literalRuns(plainItem)), Result::BadPackedData},
        {"raw size of content", frame(116, packedFrame(71, literalRuns(plainItem)), u8(0)), Result::BadPackedData},
        {"raw size in an application item", frame(117, packedFrame(73, "x"), u32(0) + text("")), Result::Failed},
        {"stored root", packedFrame(std::string(72, 'x')), Result::BadHeader},
        {"unknown audio version", frame(112, itemFrame, words({48000, 2})), Result::Success},
        {"unparsable version text", presetFrame(false, "99999999999999999999.1.1"), Result::Success},
    };
    for (const auto& [name, frames, result] : cases) {
        EXPECT_EQ(read(rootHolding(record(frames))), result) << name;
        // A failed read leaves the root without children, so nothing half read stays behind. The
        // depth must be back at 0, or the next read with this context would start too deep.
        EXPECT_EQ(at({}).childCount(), isSuccess(result) ? 1u : 0u) << name;
        EXPECT_EQ(context.depth, 0u) << name;
    }
}

TEST_F(Payloads, OlderPicturesAreWrittenInTheCurrentForm) {
    // Payload version 0 holds a plain path and version 1 a file URL. Both come out as the same
    // path under version 2.
    for (const std::string& older : {frame(114, binaryFrame, u32(3) + byteString("/a/b.png"), 0),
                                     frame(114, binaryFrame, u32(3) + fileReference("file:///a/b.png"), 1)})
        EXPECT_EQ(written(load(record(older))), record(frame(114, binaryFrame, u32(3) + byteString("/a/b.png"), 2)));
}

TEST_F(Payloads, TheRootReportsItsWritersVersionAndWritesOurs) {
    std::string newer = root();
    // 0x203123 splits into 2, 0x03 and 0x123, which is 291. The number is shown as read but not
    // kept for writing.
    newer.replace(newer.find(u32(0x10700E)), 4, u32(0x203123));
    ASSERT_EQ(read(newer), Result::Success);
    EXPECT_TRUE(
        propertiesOf(at({})).starts_with("qvsound-major-version=2;qvsound-minor-version=3;qvsound-patch-version=291;"));
    EXPECT_EQ(written(), root());
}

TEST_F(Payloads, ASwappedStreamReversesEveryWordButNotTheIdsLastBytes) {
    Bank bank;
    // A new bank comes with a child of its own, whose record would not be covered by the widths
    // below.
    bank.clearChildren();
    bank.name = "A";
    fixIds(bank);
    ScratchWriter stream;
    stream.setByteOrder(GP::ByteOrder::BigEndian);
    WriteContext writeContext;
    ASSERT_EQ(writeItem(bank, stream, writeContext), Result::Success);

    std::string expected = record(bankFrame("A"));
    auto field = expected.begin();
    // The widths walk through all 102 bytes: five header fields, the id as 4, 2, 2 and eight
    // single bytes, two nested frames with their versions, the name's length and its one
    // character, and the two closing words. The four-letter tags are reversed too, as they are
    // written like numbers.
    for (const int width : {8, 4, 4, 4, 4, 4, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 8, 4, 4, 4, 8, 4, 4, 4, 4, 4, 4, 2, 4, 4}) {
        std::reverse(field, field + width);
        field += width;
    }
    EXPECT_EQ(stringOf(stream.written()), expected);

    Bank copy;
    // The stream keeps its swapped order for reading; only the position goes back to the start.
    stream.storage().seek(0, GP::SeekOrigin::Begin);
    EXPECT_EQ(readItem(copy, stream, context), Result::Success);
    EXPECT_EQ(copy.name, "A");
}

TEST_F(Payloads, AChunkWhoseDataWasHandedOverNeedsItHandedBack) {
    struct Courier : ItemStreamDelegate {
        std::string data;
        bool handlesChunkData() const override { return true; }
        bool readChunkData(GP::Stream& stream, std::uint64_t size) override {
            data = stream.readBytes(size);
            return true;
        }
        bool writeChunkData(GP::Stream& stream) override { return writerOf(data)(stream); }
    } courier;
    context.delegate = &courier;
    auto& item = load<BinaryChunkItem>(record(binaryFrame));
    EXPECT_EQ(courier.data, "data");
    // The chunk still knows the size, which is stored ahead of the data, but the bytes went to the
    // delegate. Writing without that delegate therefore has to fail instead of storing an empty or
    // short chunk.
    EXPECT_EQ(item.chunk.size(), 4u);
    written(item, Result::Failed);

    ScratchWriter stream;
    WriteContext writeContext{{.delegate = &courier}};
    EXPECT_EQ(writeItem(item, stream, writeContext), Result::Success);
    EXPECT_EQ(stringOf(stream.written()), record(binaryFrame));

    context.delegate = nullptr;
    courier.data.clear();
    // A reader set on the chunk itself takes the data in the same way without any delegate, and
    // again leaves nothing to write.
    item.chunk.setReader([&](GP::Stream& source, std::uint64_t size) { return courier.readChunkData(source, size); });
    seekTo(stream, 0);
    EXPECT_EQ(readItem(item, stream, context), Result::Success);
    EXPECT_EQ(courier.data, "data");
    written(item, Result::Failed);
}

TEST_F(Payloads, PropertiesSetOnlyWhatEachClassAccepts) {
    const auto after = [&](const std::string& typeName, std::initializer_list<PropertyList::Pair> pairs) {
        Item& item = load(record(sampleFrames(typeName)));
        PropertyList list;
        for (const auto& [name, value] : pairs)
            list.add(name, value);
        item.setProperties(list);
        return propertiesOf(item);
    };
    // Names are case-sensitive, and of two values under one name the first counts.
    EXPECT_EQ(after("Bank", {{"BankName", "X"}, {"bankname", "B"}, {"bankname", "C"}}), "bankname=B;");
    // Leading space and trailing text do not stop " -1x" from giving -1, but "none" holds no
    // number and leaves the 8 in place.
    EXPECT_EQ(after("InternalResourceReferenceItem", {{"resource-type", " -1x"}, {"ref-id", "none"}}),
              "resource-type=-1;ref-id=8;");
    EXPECT_EQ(after("Preset", {{"qv_factory_flag", "true"}, {"authoring-app", "3"}}),
              "qv_factory_flag=false;authoring-app=3;authoring-app-version=0.0.0.0;");
    EXPECT_NE(after("RepositoryRoot", {{"repository-version", "9"}})
                  .find("repository-magic=4;repository-version=9;repository-type=0;"),
              std::string::npos);
    // The property shows the 000 ahead of the two empty texts, though the stored reference has it
    // behind them.
    EXPECT_TRUE(propertiesOf(RepositoryRoot()).ends_with("referenced-repository=0,000,,;"));
}

TEST_F(Payloads, PlaceholdersShowNothingThatWasStored) {
    // In this mode an item whose type is not listed is read as a placeholder, which is what
    // happens to the three below.
    context.filterMode = FilterMode::OnlyListed;
    EXPECT_EQ(propertiesOf(load(record(sampleFrames("Bank")))), "");
    EXPECT_EQ(propertiesOf(load(record(sampleFrames("SoundInfoItem")))), "");
    // A placeholder picture still shows its two properties, but with default values instead of the
    // stored ones.
    EXPECT_EQ(propertiesOf(load(record(sampleFrames("PictureItem")))), "picture-type=0;filename=;");
}

} // namespace

} // namespace QV::SOUND
