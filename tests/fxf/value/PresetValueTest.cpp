/*
 * Pins down how preset values compare, copy, convert and travel as MessagePack bytes. The first
 * tests cover values, maps and parameter entries in memory, and the later ones write values
 * through a memory stream or feed hand-written bytes to the reader. A recurring rule is that a
 * refused source or a failed search leaves its target as it was.
 */
#include "fxf/db/value/Packing.h"
#include "fxf/db/value/ParameterEntries.h"
#include "gp/storage/StorageStreams.h"

#include <gmock/gmock.h>

#include <limits>
#include <string>
#include <tuple>

namespace QV::FXF::DB {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Array = PresetValueArray;
using Map = PresetValueMap;

Bytes withFiller(Bytes head, std::size_t count, std::uint8_t filler) {
    head.resize(head.size() + count, filler);
    return head;
}

// An empty optional means refusal, which keeps it apart from a nil that was read successfully.
std::optional<PresetValue> unpacked(const Bytes& bytes) {
    PresetValue value;
    return unpackPresetValue(bytes, value) ? std::optional(value) : std::nullopt;
}

TEST(PresetValue, OrdersByKindAndThenByPayload) {
    // The kinds run boolean, integer, double, text, nil, array, map. NaN needs a fixed place after
    // 1.0 and must equal itself, or it could not serve as a map key. Text compares by unsigned
    // bytes: "V" (0x56) comes before "v" (0x76), and 0xc3 comes last. An array sorts after its own
    // prefix, and maps compare a key before its value.
    const Array ascending{false,
                          true,
                          -5,
                          1,
                          -1.0,
                          1.0,
                          std::numeric_limits<double>::quiet_NaN(),
                          "",
                          "Value",
                          "val",
                          "value",
                          "\xc3\xa9",
                          PresetNil{},
                          Array{},
                          Array{1, 2},
                          Array{1, 2, 0},
                          Array{1, 3},
                          Map{},
                          Map{{"a", 1}},
                          Map{{"a", 2}},
                          Map{{"b", 0}}};
    // Compares each pair in both directions and each value with itself, so the order must be total
    // and not just right between neighbours.
    for (std::size_t i = 0; i < ascending.size(); ++i)
        for (std::size_t k = 0; k < ascending.size(); ++k)
            EXPECT_TRUE((ascending[i] <=> ascending[k]) == (i <=> k)) << i << " against " << k;

    // If the integer 1 and the double 1.0 compared equal, the second assignment would overwrite
    // the first and leave two entries.
    Map keys;
    keys[1] = "integer";
    keys[1.0] = "double";
    keys["1"] = "text";
    Array inKeyOrder;
    for (const auto& [key, value] : keys)
        inKeyOrder.push_back(value);
    EXPECT_EQ(inKeyOrder, (Array{"integer", "double", "text"}));
}

TEST(PresetValue, CopiesDeeplyAndLeavesAnEmptyPayloadBehindAMove) {
    PresetValue original = Map{{"inner", Map{{"x", 1}}}};
    PresetValue copy = original;
    (*copy.getIf<Map>())["inner"].getIf<Map>()->set("x", 2);
    EXPECT_EQ(original, PresetValue(Map{{"inner", Map{{"x", 1}}}}));

    const PresetValue taken = std::move(original);
    // A moved-from map stays an empty map instead of turning into another kind, so getIf<Map>()
    // still finds something to write to.
    EXPECT_EQ(original, PresetValue(Map{}));
    original.getIf<Map>()->set("again", true);
    bool again = false;
    EXPECT_TRUE(original.getIf<Map>()->findBool("again", again) && again);

    // The source lives inside the target, so the assignment must secure the inner map before it
    // lets go of the outer one.
    copy = (*copy.getIf<Map>())["inner"];
    EXPECT_EQ(copy, PresetValue(Map{{"x", 2}}));
}

TEST(PresetValueMap, NeverConvertsBetweenKinds) {
    Map map{{"double", 1.0}, {"integer", 1}};
    map.setString("text", "1");
    std::int64_t integer = 7;
    std::string text = "kept";
    bool flag = true;
    PresetValue any = "kept";
    // Joined with ||, so a single success fails the test. The first three keys exist with another
    // kind, and the last two don't exist.
    EXPECT_FALSE(map.findInteger("double", integer) || map.findBool("integer", flag) || map.findText("integer", text) ||
                 map.findBool("x", flag) || map.findString("x", any));
    EXPECT_EQ(std::tuple(integer, text, flag, any), std::tuple(7, "kept", true, PresetValue("kept")));
    EXPECT_FALSE(map.contains("x"));

    // findString hands over a value of whatever kind is stored, here the double 1.0, whereas
    // findText accepts text alone.
    EXPECT_TRUE(map.findInteger("integer", integer) && map.findText("text", text) && map.findString("double", any));
    EXPECT_EQ(std::tuple(integer, text, any), std::tuple(1, "1", PresetValue(1.0)));
    // Unlike the searches above, the index operator inserts a missing key, with false as its
    // value.
    EXPECT_EQ(map["x"], PresetValue(false));
    EXPECT_TRUE(map.contains("x"));

    map.setStringLists("lists", {{"a", "b"}, {}});
    EXPECT_EQ(map["lists"], PresetValue(Array{Array{"a", "b"}, Array{}}));
}

TEST(PresetValueMap, RefusedSourcesChangeNothing) {
    const Map before{{"kept", 1}};
    Map map = before;
    const PresetValue mixedKeys = Map{{"a", 1}, {2, 1}};
    const PresetValue notAMap = 3;
    // The cast gives the three pointers one type, without which the braced list could not be
    // deduced.
    for (const PresetValue* source : {&mixedKeys, &notAMap, static_cast<const PresetValue*>(nullptr)})
        EXPECT_FALSE(map.assignStringKeyed(source) || map.assignFromEntry(source));
    // 0x90 is a complete but empty array, and 0x81 0x01 announces one pair yet ends after its key.
    EXPECT_FALSE(map.unpackFrom(Bytes{0x90}) || map.unpackFrom(Bytes{0x81, 0x01}));
    EXPECT_EQ(map, before);

    EXPECT_TRUE(map.unpackFrom(Bytes{0x81, 0xa1, 'a', 0x81, 0xa1, 'b', 0x02}));
    // The source is a child of the map being replaced and must survive until its content has been
    // taken over.
    EXPECT_TRUE(map.assignStringKeyed(map.find("a")));
    EXPECT_EQ(map, (Map{{"b", 2}}));
}

TEST(ParameterEntries, ConvertAllOrNothing) {
    ParameterEntries entries;
    EXPECT_EQ(entries.toValue(), PresetValue(Map{}));
    entries.entry("old");
    const PresetValue before = Map{{"old", Map{{"value", PresetNil{}}}}};
    const Map gain{{"value", 0.5}};
    // In turn: an entry that is no map, one without "value", a key that isn't text, and a bare
    // entry where a map of entries belongs. In the first two, "gain" is valid and sorts ahead of
    // "mix", so converting in place would leave it behind after the refusal.
    for (const PresetValue& bad :
         Array{Map{{"gain", gain}, {"mix", 3}}, Map{{"gain", gain}, {"mix", Map{}}}, Map{{1, gain}}, gain}) {
        EXPECT_FALSE(entries.assignFromValue(&bad));
        EXPECT_EQ(entries.toValue(), before);
    }
    EXPECT_FALSE(entries.assignFromValue(nullptr));
    const PresetValue good = Map{{"gain", gain}};
    EXPECT_TRUE(entries.assignFromValue(&good));
    EXPECT_EQ(entries.toValue(), good);
}

TEST(Packing, WritesTheShortestFormAndReadsItBack) {
    // The integers sit on the borders between forms: 127 takes one byte and 128 takes two, as do
    // -32 and -33. Doubles stay at nine bytes even for 1.0, so they don't come back as integers.
    // The map is written in key order, 7 before "a" before "b", not in the order given.
    const std::pair<PresetValue, Bytes> cases[] = {
        {127, {0x7f}},
        {128, {0xcc, 0x80}},
        {65536, {0xce, 0, 1, 0, 0}},
        {std::int64_t{1} << 32, {0xcf, 0, 0, 0, 1, 0, 0, 0, 0}},
        {-32, {0xe0}},
        {-33, {0xd0, 0xdf}},
        {-129, {0xd1, 0xff, 0x7f}},
        {0.3, {0xcb, 0x3f, 0xd3, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33}},
        {1.0, {0xcb, 0x3f, 0xf0, 0, 0, 0, 0, 0, 0}},
        {0.0, withFiller({0xcb}, 8, 0)},
        {PresetNil{}, {0xc0}},
        {std::string(31, 'x'), withFiller({0xbf}, 31, 'x')},
        {std::string(32, 'x'), withFiller({0xd9, 0x20}, 32, 'x')},
        {Array(16), withFiller({0xdc, 0, 16}, 16, 0xc2)},
        {Map{{"b", 1}, {"a", true}, {7, 0}}, {0x83, 0x07, 0x00, 0xa1, 'a', 0xc3, 0xa1, 'b', 0x01}},
    };
    for (const auto& [value, bytes] : cases) {
        GP::MemoryStream stream;
        stream.storage().create(GP::OpenMode::Write, 0, 64);
        writePackedValue(value, stream);
        EXPECT_THAT(stream.storage().written(), testing::ElementsAreArray(bytes));
        EXPECT_EQ(unpacked(bytes), value);
    }
}

TEST(Unpacking, ToleratesWhatOtherWritersProduce) {
    EXPECT_EQ(unpacked({0xc4, 2, 'a', 'b'}), PresetValue("ab"));
    // Reading stops after the first complete value, so the two invalid bytes behind it do no harm.
    EXPECT_EQ(unpacked({0x01, 0xc1, 0xc1}), PresetValue(1));
    // The key 1 occurs twice, and the later value, 3, wins.
    EXPECT_EQ(unpacked({0x82, 0x01, 0x02, 0x01, 0x03}), PresetValue(Map{{1, 3}}));
    // A 32-bit float and an extension are read past without being stored. Each leaves its element
    // at the default, false, so the array keeps its length of two.
    EXPECT_EQ(unpacked({0x92, 0xca, 0x3f, 0x80, 0, 0, 0xd4, 1, 2}), PresetValue(Array{false, false}));

    PresetValue target = "untouched";
    EXPECT_TRUE(unpackPresetValue(Bytes{0xca, 0x3f, 0x80, 0, 0}, target));
    EXPECT_EQ(target, PresetValue("untouched"));
}

TEST(Unpacking, RefusesDamagedAndHostileInput) {
    // One-element arrays inside each other, with a nil in the innermost.
    const auto nested = [](std::size_t depth) { return withFiller(Bytes(depth, 0x91), 1, 0xc0); };
    EXPECT_TRUE(unpacked(nested(maxPackedDepth)));

    // Among these, 0xcf 0x80 with seven zeros is 2^63, one more than a signed 64-bit integer
    // holds. The 0xdd and 0xdf heads claim 4294967295 elements or pairs with next to nothing
    // behind them. The last two exceed the depth limit, by one and by far.
    const Bytes refused[] = {{},
                             {0xc1},
                             {0x92, 0x01},
                             {0xa3, 'a'},
                             withFiller({0xcf, 0x80}, 7, 0),
                             {0xdd, 0xff, 0xff, 0xff, 0xff},
                             {0xdf, 0xff, 0xff, 0xff, 0xff, 1, 1},
                             nested(maxPackedDepth + 1),
                             nested(1'000'000)};
    for (const Bytes& bytes : refused)
        EXPECT_FALSE(unpacked(bytes)) << bytes.size() << " bytes";
}

} // namespace
} // namespace QV::FXF::DB
