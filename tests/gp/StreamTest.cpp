/*
 * Checks the binary stream layer over storages in memory: the exact bytes of each value in both
 * byte orders, texts of many lengths, and what reading gives when data is damaged or runs out.
 * Most tests write or open bytes through the stream's own storage and then read them back in the
 * same order, as nothing in the data names the type of a value. A failed read shows in ok(), so a
 * value alone does not tell whether it was really there.
 */
#include "StorageHelpers.h"
#include "gp/storage/RangeLimitingStorage.h"
#include "gp/storage/StorageStreams.h"

#include <gmock/gmock.h>

namespace QV::GP {
namespace {

using namespace std::literals;

void openOn(MemoryStream& stream, std::string_view bytes) {
    stream.storage().open(OpenMode::Read, bytes.data(), bytes.size());
}

TEST(Stream, HasOneWireFormForEachByteOrder) {
    // Both forms hold the same values in the order of the writes below. A text begins with a
    // 32-bit length, which counts bytes for "hi" but UTF-16 units in the last text: é takes one
    // and 𝄞 a surrogate pair, which makes 3. The sv suffix keeps the zero bytes inside the
    // literals.
    const std::pair<ByteOrder, std::string_view> forms[] = {
        {ByteOrder::LittleEndian, "\xFE"
                                  "\x02\x01"
                                  "\xFE\xFF\xFF\xFF"
                                  "\x08\x07\x06\x05\x04\x03\x02\x01"
                                  "\0\0\x80\x3F"
                                  "\2\0\0\0hi"
                                  "\3\0\0\0\xE9\0\x34\xD8\x1E\xDD"sv},
        {ByteOrder::BigEndian, "\xFE"
                               "\x01\x02"
                               "\xFF\xFF\xFF\xFE"
                               "\x01\x02\x03\x04\x05\x06\x07\x08"
                               "\x3F\x80\0\0"
                               "\0\0\0\2hi"
                               "\0\0\0\3\0\xE9\xD8\x34\xDD\x1E"sv},
    };
    for (const auto& [order, bytes] : forms) {
        MemoryStream stream;
        stream.setByteOrder(order);
        stream.storage().create(OpenMode::ReadWrite, 0, 8);
        stream.writeInt8(-2);
        stream.writeUInt16(0x0102);
        stream.writeInt32(-2);
        stream.writeUInt64(0x0102030405060708);
        stream.writeFloat(1.0f);
        stream.writeString("hi");
        // The stray 0xFF is dropped when writing, so it is missing both from the bytes and from
        // the text read back.
        stream.writeUtf16String("é\xFF𝄞");
        const auto written = stream.storage().written();
        EXPECT_EQ(std::string(written.begin(), written.end()), bytes);

        // Opening other bytes must leave the byte order as it was set, since it is not set again
        // for reading.
        openOn(stream, bytes);
        EXPECT_EQ(stream.readUInt8(), 0xFE);
        EXPECT_EQ(stream.readUInt16(), 0x0102);
        EXPECT_EQ(stream.readInt32(), -2);
        EXPECT_EQ(stream.readUInt64(), 0x0102030405060708);
        EXPECT_EQ(stream.readFloat(), 1.0f);
        EXPECT_EQ(stream.readString(), "hi");
        EXPECT_EQ(stream.readUtf16String(), "é𝄞");
        // A reader that took too few bytes would not have reached the end here.
        EXPECT_EQ(stream.storage().state(), StorageState::AtEnd);
    }
}

TEST(Stream, CarriesTextsOfAnyLength) {
    // The lengths lie on both sides of 1024 and go beyond what 16 bits can count.
    for (const std::size_t length : {0, 1023, 1024, 70'000}) {
        std::string text;
        // The letters repeat every 23 characters, which does not divide 1024, so a block that is
        // lost, doubled or swapped changes the text.
        for (std::size_t i = 0; i < length; ++i)
            text += static_cast<char>('a' + i % 23);
        MemoryStream stream;
        stream.storage().createGrowing(OpenMode::ReadWrite, 16, 1.0f);
        stream.writeUtf16String(text);
        stream.writeString(text);
        stream.storage().seek(0, SeekOrigin::Begin);
        // Comparing inside EXPECT_TRUE makes a failure print the length and not 70,000 characters.
        EXPECT_TRUE(stream.readUtf16String() == text) << length;
        EXPECT_TRUE(stream.readString() == text) << length;
    }
}

TEST(Stream, DoesNotBelieveADamagedLength) {
    for (const auto read : {&Stream::readString, &Stream::readUtf16String}) {
        MemoryStream stream;
        // The length claims 4,294,967,295 units while only two bytes follow, enough for "x" in
        // either form.
        openOn(stream, "\xFF\xFF\xFF\xFFx\0"sv);
        const std::string text = (stream.*read)();
        EXPECT_LT(text.size(), 1 << 20);
        // Zeros may pad the text after the x, but nothing else may.
        EXPECT_EQ(text.find_last_not_of('\0'), 0);
        EXPECT_FALSE(stream.ok());
    }
}

TEST(Stream, GivesZeroAndFailsAtTheEndOfAnAdoptedWindow) {
    auto inner = std::make_unique<MemoryStorage>();
    inner->open(OpenMode::Read, "abcdefgh", 8);
    auto window = std::make_unique<RangeLimitingStorage>();
    // The window takes over the inner storage and ends after "abc".
    ASSERT_TRUE(window->open(0, 3, std::move(inner)));

    FileStream stream;
    stream.adopt(std::move(window));
    EXPECT_EQ(stream.readUInt8(), 'a');
    // Four bytes are asked for and two are left. The answer is 0 and not a number made of "bc".
    EXPECT_EQ(stream.readUInt32(), 0);
    EXPECT_FALSE(stream.ok());
    stream.close();
    EXPECT_FALSE(stream.storage().isOpen());
}

} // namespace
} // namespace QV::GP
