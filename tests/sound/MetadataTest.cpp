/*
 * Tests how sound metadata moves between its edited form, with typed fields, and its stored form,
 * where fixed fields are followed by free attributes and properties. What the fixed fields cannot
 * express travels as escaped texts. The tests check both directions, the fallback when such a text
 * contradicts a plain field, and the tidying done while reading a stream. The final two cover the
 * same data as a numbered property list.
 */
#include "SoundTest.h"

#include "sound/items/presets/SoundInfoItem.h"
#include "sound/metadata/SoundInfo.h"

namespace QV::SOUND {
namespace {

using Texts = std::set<std::string>;
using Pairs = std::map<std::string, std::string>;
using Table = decltype(SoundMetadata::attributeTable);

// Starts from the stored form in memory, so the tidying done by reading a stream takes no part.
// The kind may be a number without a name, such as 64.
SoundMetadata converted(int kind, Texts attributes, Pairs properties = {}, std::uint32_t tempoTimesTen = 0) {
    SoundInfo info;
    info.kind = SoundKind{kind};
    info.attributes = std::move(attributes);
    info.properties = std::move(properties);
    info.tempoTimesTen = tempoTimesTen;
    return info.toMetadata();
}

TEST(Taxonomy, ConsultsTheTablesThatTheFlagsSelect) {
    EXPECT_TRUE(AttributeTaxonomy::isType(2, "Delay"));
    EXPECT_TRUE(AttributeTaxonomy::isType(2, "Vocoder"));
    // Flags 3 combine 1 and 2, yet the type Delay is not found under them, while the subtype
    // lookup below does find Space Echo with the same 3.
    EXPECT_FALSE(AttributeTaxonomy::isType(3, "Delay"));
    EXPECT_FALSE(AttributeTaxonomy::isSubType(1, "Piano/Keys"));
    EXPECT_TRUE(AttributeTaxonomy::isMode(1, "Tempo-synced") && AttributeTaxonomy::isMode(2, "Tempo-synced"));
    EXPECT_FALSE(AttributeTaxonomy::isMode(4, "Tempo-synced"));
    EXPECT_EQ(AttributeTaxonomy::typeOfSubType(3, "Space Echo"), "Delay");
    EXPECT_EQ(AttributeTaxonomy::typeOfSubType(1, "Grand Piano"), "Piano/Keys");
    EXPECT_EQ(AttributeTaxonomy::typeOfSubType(1, "Space Echo"), std::nullopt);

    EXPECT_EQ(contentKindOf("Drovenk 5 Group"), ContentKind::Group);
    EXPECT_EQ(contentKindOf("DrovenkBankMulti"), ContentKind::Multi);
    EXPECT_EQ(contentKindOf("drovenkBank"), std::nullopt);
    EXPECT_EQ(contentKindOf("Drovenk"), std::nullopt);
}

TEST(Metadata, IsStoredAsEscapedTextsAndComesBackWhole) {
    SoundMetadata metadata;
    static_cast<SoundFacts&>(metadata) = {"n", "a", "v", "c", "i", {"x", "y"}, 1, 0, {}, 2, 4, 1203, 5, 6, 7};
    // 0x1A holds the bits 2, 8 and 16. The plain kind field is written as 2, so the exact flags
    // need the extra text 1A.
    metadata.setFlags(0x1A);
    metadata.addAttributeValue("Delay", "Space Echo", "Warm");
    metadata.addSubtype("Delay", "Odd");
    metadata.addSubtype("A\\B", "Halls");
    metadata.modes = {"Mono", "Wild"};
    metadata.plainAttributes = {"\\?"};
    metadata.properties = {{"\\@own", "1"}};
    metadata.unparsedProperties = {{"\\@future", "2"}};
    metadata.soundType = ContentKind::Bank;
    metadata.tempoBpm = 120.3f;
    metadata.colour = -3;
    metadata.visibility = ~0ull;
    metadata.minimumVersion = GP::Version::parse("2.0.0");

    ScratchWriter stream;
    ASSERT_EQ(metadata.write(stream), Result::Success);
    // Known words stand bare. An unknown mode gets \. in front, and an unknown type or subtype is
    // spelled out with \: before each part. A backslash within a name is doubled, so the property
    // \@own goes out as \\@own and cannot be taken for a reserved key, while \@future, kept
    // unparsed, goes out unchanged. Both lists are sorted, and capitals come before the backslash.
    EXPECT_EQ(stringOf(stream.written()),
              words({2, 1, 0}) + texts({"n", "a", "v", "c", "i"}) + words({2, 4, 1203, 5, 6, 7, 2}) + words({1, 2}) +
                  texts({"x", "y"}) + u32(10) +
                  texts({"Delay", "DrovenkBank", "Mono", "Space Echo", R"(\.Wild)", R"(\:A\\B)", R"(\:A\\B\:Halls)",
                         R"(\:Delay\:Odd)", R"(\:Delay\:Space Echo\:Warm)", R"(\?)"}) +
                  words({0, 9}) +
                  texts({"\\@color", "-3", "\\@devicetypeflags", "1A", "\\@future", "2", "\\@soundtype", "6"}) +
                  texts({"\\@tempo", "42F0999A", "\\@verl", "1.7.14", "\\@verm", "2.0.0"}) +
                  texts({"\\@visib", "18446744073709551615", R"(\\@own)", "1"}));

    SpanReader stored(stream.written());
    SoundMetadata copy;
    ASSERT_EQ(copy.read(stored), Result::Success);
    EXPECT_EQ(copy, metadata);
}

TEST(Metadata, AttributesThatAreNotUnderstoodAreKeptAndUnknownWordsDropped) {
    // Each of these has a backslash that ends the text or starts no escape valid at that place.
    // The whole text is then kept instead of being read in part.
    const Texts malformed{R"(\.a\b)", R"(\:a\)", R"(\:a\:b\.c)", R"(word\x)", R"(\)"};
    EXPECT_EQ(converted(2, malformed).plainAttributes, malformed);
    EXPECT_EQ(converted(2, malformed).attributeTable, Table());
    // Grand Piano is an instrument's word and means nothing to kind 2; the three-part text names a
    // pair that has no entry of its own.
    EXPECT_EQ(converted(2, {"Unheard Of", "Grand Piano", R"(\:no\:such\:pair)"}), converted(2, {}));
    EXPECT_EQ(converted(0, {"DrovenkMulti", "Harp"}).attributeTable, (Table{{"Plucked Strings", {{"Harp", {}}}}}));
    EXPECT_EQ(converted(0, {"Harp"}).attributeTable, Table()) << "only a multi borrows the instruments' words";
    EXPECT_EQ(converted(0, {R"(\:a\:b)", R"(\:a\:b\:c\:ignored)"}).attributeTable, (Table{{"a", {{"b", {"c"}}}}}));
    // The explicit length keeps the zero byte in the string. Parsing stops there, so the bad
    // escape behind it does not matter.
    EXPECT_EQ(converted(0, {std::string("\\.m\0\\x", 6)}).modes, Texts{"m"});

    const Pairs unknown{{R"(\@color\x)", "1"}, {R"(\x)", "2"}, {R"(a\b)", "3"}, {std::string("\0x", 2), "4"}};
    EXPECT_EQ(converted(0, {}, unknown).unparsedProperties, unknown);
}

TEST(Metadata, ExactValuesCountOnlyWhileTheyAgreeWithThePlainOnes) {
    // The text is hexadecimal, so 10 gives 16. It counts only if the kind it implies is the stored
    // one: 6 includes 2 and is kept beside kind 2, whereas 4 does not and the flags fall back to
    // 2. Kinds 3 and 64 keep their number as flags but become 1 and 0.
    for (const auto& [kind, text, flags, newKind] :
         std::vector<std::tuple<int, std::string, std::uint32_t, int>>{{2, "6", 6, 2},
                                                                       {2, "4", 2, 2},
                                                                       {2, "x", 2, 2},
                                                                       {3, "", 3, 1},
                                                                       {4, "8", 8, 4},
                                                                       {0, "10", 16, 0},
                                                                       {0, "1", 0, 0},
                                                                       {64, "0", 64, 0}}) {
        const SoundMetadata metadata = converted(kind, {}, {{"\\@devicetypeflags", text}});
        EXPECT_EQ(std::pair(metadata.deviceTypeFlags, metadata.kind), std::pair(flags, SoundKind{newKind})) << text;
    }
    // The text holds the bits of a float, which must agree with the stored tenths. 42F0999A is
    // 120.3 and is kept beside 1203, but beside 1210 the tempo becomes 121. NaN and infinity fall
    // back likewise. The last row is kept although ten times 1677601.25 ends in a half that the
    // tenths cannot show.
    for (const auto& [bits, tenths, tempoBpm] :
         std::vector<std::tuple<std::string, std::uint32_t, float>>{{"42F0999A", 1203, 120.3f},
                                                                    {"42F0999A", 1210, 121},
                                                                    {"7FC00000", 1210, 121},
                                                                    {"7F800000", 1210, 121},
                                                                    {"BD8F5C29", 0, -0.07f},
                                                                    {"49CCC90A", 16776012, 1677601.25f}}) {
        const SoundMetadata metadata = converted(0, {}, {{"\\@tempo", bits}}, tenths);
        EXPECT_EQ(std::pair(metadata.tempoBpm, metadata.tempoTimesTen), std::pair(tempoBpm, tenths)) << bits;
    }
    // -1 wraps to all bits set in the unsigned visibility and +4 is accepted, whereas trailing
    // text or an oversized version number leaves the default.
    const SoundMetadata odd = converted(
        0, {}, {{"\\@color", "+4"}, {"\\@soundtype", "5x"}, {"\\@visib", "-1"}, {"\\@verm", "99999999999.0.0"}});
    EXPECT_EQ(std::tuple(odd.colour, odd.soundType, odd.visibility),
              std::tuple(4, ContentKind::None, ~std::uint64_t{}));
    EXPECT_EQ(odd.minimumVersion, GP::Version());
}

TEST(Metadata, ABankPathEndsAtThreeEntriesOrAtAnEmptyOne) {
    SoundMetadata metadata;
    metadata.setBankPath({"a", "b", "c", "d"});
    EXPECT_EQ(metadata.bankPath, (std::vector<std::string>{"a", "b", "c"}));
    metadata.setBankPath({"a", "", "c"});
    EXPECT_EQ(metadata.bankPath, std::vector<std::string>{"a"});
}

TEST(StoredSoundInfo, IsTidiedWhileItIsRead) {
    for (const std::uint32_t kind : {0, 3, 64}) {
        // Two bank paths are stored, and the first three entries of the first one survive. A
        // user-set value also adds its name to the attributes, and an empty value later removes
        // the value but not the attribute, so "gone" stays in one set alone. Among the properties
        // the first of two values wins, and an empty one removes the key.
        const std::string bytes = words({2, 1, 0}) + texts({"", "", "", "", ""}) + words({0, 0, 0, 0, 0, 0, kind}) +
                                  words({2, 4}) + texts({"VX4", "b", "c", "d"}) + u32(1) + text("other path") + u32(2) +
                                  texts({"", "plain"}) + u32(4) +
                                  texts({"", "x", "gone", "1", "gone", "", "set", "2"}) + u32(5) +
                                  texts({"", "x", "first", "1", "first", "2", "gone", "1", "gone", ""});
        SpanReader stream(bytesOf(bytes));
        SoundInfo info;
        ASSERT_EQ(info.read(stream), Result::Success);
        EXPECT_EQ(info.kind, kind == 3 ? SoundKind::ThirdDevice : SoundKind::Instrument);
        EXPECT_EQ(info.bankPath, (std::vector<std::string>{"VX4", "b", "c"}));
        EXPECT_EQ(info.attributes, (Texts{"gone", "plain", "set"}));
        EXPECT_EQ(info.userSetValues, (Pairs{{"set", "2"}}));
        EXPECT_EQ(info.properties, (Pairs{{"first", "1"}}));
    }
}

TEST(StoredSoundInfo, ShowsItselfAsProperties) {
    SoundInfo info;
    static_cast<SoundFacts&>(info) = {"n", "a", "v", "c", "i", {"x"}, 3, 4, {}, -1, 2, 1200, 5, 6, 7};
    info.attributes = {"p", "q"};
    info.userSetValues = {{"q", "r"}};
    info.properties = {{"k", "w"}};
    PropertyList list;
    info.addProperties(list);

    std::string shown;
    // std::size counts the terminating zero, so 11 characters are cut: the prefix and the hyphen
    // behind it.
    for (const auto& [name, value] : list.pairs())
        shown += name.substr(std::size("sound-info")) + '=' + value + ' ';
    // An input count of -1 shows as an empty value, and a user-set value carries the number of its
    // attribute, here 2 for q.
    EXPECT_EQ(shown, "sound-info-version=2 major-version=3 minor-version=4 sound-name=n author=a vendor=v comment=c "
                     "icon=i tempo=1200 cpu-usage=5 mem-usage=6 load-time=7 num-inputs= num-outputs=2 "
                     "bank-path-1-item-1=x attribute-1=p attribute-2=q attribute-user-set-2=r property-1-key=k "
                     "property-1-value=w ");

    SoundInfo copy;
    copy.readProperties(list);
    EXPECT_EQ(copy, info);
    EXPECT_EQ(std::tie(copy.attributes, copy.userSetValues, copy.properties),
              std::tie(info.attributes, info.userSetValues, info.properties));
}

TEST(StoredSoundInfo, MergesNumberedPropertiesUpToTheFirstGap) {
    SoundInfoItem item;
    item.metadata.bankPath = {"old"};
    item.metadata.properties = {{"kept", "1"}, {"removed", "1"}};
    PropertyList list;
    // The missing number 4 ends the search, so "late" is not taken over. An empty value removes
    // the key that the item had.
    for (const auto& [number, name, value] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"1", "kept", "2"}, {"2", "removed", ""}, {"3", "new", "3"}, {"5", "late", "4"}}) {
        list.add("sound-info-property-" + number + "-key", name);
        list.add("sound-info-property-" + number + "-value", value);
    }
    for (const std::string number : {"1", "2", "3", "4"})
        list.add("sound-info-bank-path-1-item-" + number, number);
    item.setProperties(list);
    EXPECT_EQ(item.metadata.properties, (Pairs{{"kept", "1"}, {"new", "3"}}));
    // The limit of three applies to the numbers in the list, not to the path: item 4 is ignored,
    // yet the old entry makes the path four long.
    EXPECT_EQ(item.metadata.bankPath, (std::vector<std::string>{"old", "1", "2", "3"}));
}

} // namespace

} // namespace QV::SOUND
