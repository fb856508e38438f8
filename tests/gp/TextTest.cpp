/*
 * Checks conversion between UTF-8 and UTF-16, editing of UTF-8 text, number parsing, legacy
 * encodings, digests and Base64. Positions and lengths in UTF-8 text count bytes, so many cases
 * put a character of several bytes right at a limit. Malformed text is dropped by the converters
 * and decoders, but makes the upper-casing and prefix functions throw. The number parsers answer a
 * position or noNumber, and leave the caller's value untouched when they fail.
 */
#include "gp/text/Text.h"

#include "gp/text/Digest.h"
#include "gp/text/Encoding.h"
#include "gp/text/NumberParsing.h"
#include "gp/text/Utf.h"

#include <gmock/gmock.h>

#include <locale>

namespace QV::GP {
namespace {

using namespace std::literals;

TEST(Utf, ConvertsTheEdgesOfEverySequenceLength) {
    // The last one-byte character, then the first and last of two, three and four bytes. U+D7FF
    // and U+E000 are the neighbours of the surrogate range, which has no place in UTF-8.
    const std::string narrow = "\x7F\u0080\u07FF\u0800\uD7FF\uE000\uFFFF\U00010000\U0010FFFF";
    const std::u16string wide = u"\x7F\u0080\u07FF\u0800\uD7FF\uE000\uFFFF\U00010000\U0010FFFF";
    EXPECT_EQ(utf8ToWide(narrow), wide);
    EXPECT_EQ(wideToUtf8(wide.c_str()), narrow);
}

TEST(Utf, DropsWhatIsMalformedAndKeepsItsNeighbours) {
    // In turn: a lone continuation byte, a byte that UTF-8 does not use, two sequences cut short,
    // two overlong forms, a surrogate and a value above U+10FFFF. Each stands once before a sound
    // character and once at the end of the text.
    for (const std::string bad :
         {"\x80", "\xFF", "\xC3", "\xE2\x82", "\xC0\xAF", "\xE0\x9F\xBF", "\xED\xA0\x80", "\xF4\x90\x80\x80"}) {
        EXPECT_EQ(utf8Sanitize("x" + bad + "y" + bad), "xy");
    }
    EXPECT_EQ(utf16ToUtf8(std::u16string{0xDC00, u'x', 0xD800, u'y', 0xD800}), "xy");
}

TEST(Text, UpperCasesCodePointByCodePoint) {
    std::string text = "abc é ɐ ß я \U00010428";
    toUpperUtf8(text);
    // The text may grow, as ɐ takes two bytes and Ɐ three. ß stays, because its upper case would
    // be two letters.
    EXPECT_EQ(text, "ABC É Ɐ ß Я \U00010428");
    text = "a\x80";
    EXPECT_THROW(toUpperUtf8(text), std::out_of_range);
}

TEST(Text, MeasuresACommonPrefixInBytes) {
    EXPECT_EQ(utf8CommonPrefixLength("software\\x", "Software\\", 0, false), 9);
    EXPECT_EQ(utf8CommonPrefixLength("software\\x", "Software\\", 0, true), 0);
    // Counting starts at byte 2 of the first text. É takes two bytes and t one, which makes 3.
    EXPECT_EQ(utf8CommonPrefixLength("--été", "ÉTX", 2, false), 3);
    // The comparison stops at b against x and does not reach the malformed byte. In the next case
    // it does, and throws.
    EXPECT_EQ(utf8CommonPrefixLength("ab\x80", "ax\x80", 0, true), 1);
    EXPECT_THROW(utf8CommonPrefixLength("abc", "ab\x80", 0, true), std::range_error);
}

TEST(Text, CutsAndReplaces) {
    // A text with a character outside ASCII or with an embedded zero gives nothing at all, not its
    // sound part.
    EXPECT_EQ(asciiOnly("abc") + asciiOnly("é") + asciiOnly("a\0b"sv), "abc");
    // The euro sign takes three bytes. A limit of 3 would cut it after its second byte, so it is
    // left out whole.
    EXPECT_EQ(leftUtf8("a€b", 3), "a");
    EXPECT_EQ(leftUtf8("a€b", 4), "a€");

    std::string text = "aaaa";
    // Two separate matches become "aa". The result is not searched again, or it would shrink to
    // "a".
    replaceAll(text, "aa", "a");
    replaceAll(text, "", "x");
    EXPECT_EQ(text, "aa");
    replaceRange(text, 2, 1, "never");
    EXPECT_EQ(text, "aa") << "a range that starts at the end is not there";
    // A length that reaches past the end is cut to what is there.
    replaceRange(text, 1, 9, "bc");
    EXPECT_EQ(text, "abc");
}

TEST(Text, SplitsIntoTokens) {
    constexpr auto end = std::string::npos;
    // In "a,;b" the token "a" ends at the delimiter at index 1. Position 2 is the second
    // delimiter, so the token there is empty unless empty ones are skipped, which leads on to "b".
    const struct {
        std::size_t position;
        bool skipEmpty;
        std::string token;
        std::size_t next;
    } cases[] = {{0, false, "a", 1}, {2, false, "", 2}, {2, true, "b", end}, {4, true, "", end}};
    for (const auto& [position, skipEmpty, expected, next] : cases) {
        // The old content must be replaced even where there is no token left.
        std::string token = "stale";
        EXPECT_EQ(nextToken("a,;b", ",;", token, position, skipEmpty), next);
        EXPECT_EQ(token, expected);
    }
}

TEST(Numbers, ParseUpToTheFirstOtherCharacter) {
    // The value 99 marks a failure that left the variable alone. A minus sign wraps, so -1 gives
    // 0xFFFFFFFF, while 4294967296 is one more than 32 bits hold and fails. A character outside
    // ASCII fails the whole text, even after a digit.
    const struct {
        std::string text;
        std::size_t start;
        std::uint32_t value;
        std::int64_t end;
    } cases[] = {
        {"12ab", 0, 12, 2},     {"x 7", 1, 7, 3},         {"-1", 0, 0xFFFFFFFF, 2},       {"x1", 0, 99, noNumber},
        {"1", 5, 99, noNumber}, {"1 é", 0, 99, noNumber}, {"4294967296", 0, 99, noNumber}};
    for (const auto& [text, start, expected, end] : cases) {
        std::uint32_t value = 99;
        EXPECT_EQ(parseUIntAt(text, start, value), end) << text;
        EXPECT_EQ(value, expected) << text;
    }
    EXPECT_EQ(parseUInt("ff", 0, Radix::Hexadecimal).value, 255);

    std::int32_t value = 0;
    // Expects 4, though the first character after "0x1A" has index 5, so this result does not mean
    // the same as that of parseUIntAt.
    EXPECT_EQ(parseHex("#0x1A!", 1, value), 4);
    EXPECT_EQ(parseHex("zz", 0, value), noNumber);
    EXPECT_EQ(parseHex("ffffffffffffffff", 0, value), noNumber);
    // Still 0x1A from the first call, as the two failures after it wrote nothing.
    EXPECT_EQ(value, 26);
}

TEST(Numbers, IgnoreTheHostsLocale) {
    struct DecimalComma : std::numpunct<char> {
        // One reference of its own keeps the locale from deleting this facet, which lives on the
        // stack.
        DecimalComma() : numpunct(/*refs=*/1) {}
        char do_decimal_point() const override { return ','; }
    } comma;
    const std::locale previous = std::locale::global({std::locale::classic(), &comma});
    float value = 0;
    EXPECT_EQ(parseFloat(" -0.25 dB", 0, value), 6);
    EXPECT_EQ(value, -0.25f);
    // Has to happen before the facet goes out of scope, because the global locale still refers to
    // it.
    std::locale::global(previous);
}

TEST(Encodings, ConvertBothWays) {
    using enum TextEncoding;
    // Even in the plain C locale the System encoding has to carry é as UTF-8.
    setenv("LC_ALL", "C", 1);
    const std::tuple<TextEncoding, std::string, std::string> cases[] = {
        {Windows1252, "é€", "\xE9\x80"}, {Latin, std::string(300, 'a') + "é", std::string(300, 'a') + "\xE9"},
        {MacRoman, "é", "\x8E"},         {System, "é", "é"},
        {Utf7, "100%", "100%"},          {Utf7, "£%1", "+AKM-%1"},
        {RawUtf8, "a\0b"s, "a\0b"s},     {TextEncoding{9}, "é", "é"},
    };
    for (const auto& [encoding, text, bytes] : cases) {
        // Starts as true, so the call has to clear it where each character could be encoded.
        bool usedDefault = true;
        EXPECT_EQ(encodeText(text, encoding, &usedDefault), bytes);
        EXPECT_FALSE(usedDefault);
        EXPECT_EQ(decodeText(bytes, encoding), text);
    }
    bool usedDefault = false;
    // Windows-1252 has no я, so a question mark stands in. The text ends at the embedded zero,
    // which RawUtf8 above keeps.
    EXPECT_EQ(encodeText("aяb\0c"sv, Windows1252, &usedDefault), "a?b");
    EXPECT_TRUE(usedDefault);
    // "%zz" and the unfinished "%4" are no escapes and stay as they are.
    EXPECT_EQ(decodeText("a%41%zz%c3%A9%4", PercentEscapedUtf8), "aA%zzé%4");
    EXPECT_EQ(decodeText("%c3%A9", PercentEscapedUtf8), "é") << "an escape may end the text";
}

TEST(Encodings, DropWhatIsNoUtf8InEveryUtf8Form) {
    using enum TextEncoding;
    const std::string malformed[] = {
        "\xF4\x90\x80\x80", "\xF7\xBF\xBF\xBF", "\xF8\x88\x80\x80\x80", "\xED\xA0\x80", "\xC0\x80", "\x80", "\xE2\x82",
    };
    for (const char* locale : {"C.UTF-8", "C"}) {
        setenv("LC_ALL", locale, 1);
        for (const std::string& bytes : malformed) {
            // U+10FFFF, the highest valid character, follows directly and must survive, so a
            // decoder may not swallow bytes after a sequence that was cut short.
            for (const TextEncoding encoding : {System, RawUtf8, PercentEscapedUtf8, TextEncoding{9}})
                EXPECT_EQ(decodeText("a" + bytes + "\xF4\x8F\xBF\xBF", encoding), "a\xF4\x8F\xBF\xBF")
                    << locale << " " << static_cast<int>(encoding);
        }
    }
}

TEST(Digests, MatchThePublishedVectors) {
    EXPECT_EQ(digestToHex("abc", DigestKind::Md5), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(digestToHex("abc", DigestKind::Sha1), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(digestToHex({}, DigestKind::Sha256), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(digestToHex("abc", DigestKind{4}), "");
}

TEST(Base64, PadsOnlyAtTheEnd) {
    EXPECT_EQ(toBase64(""), "");
    EXPECT_EQ(toBase64("fooba"), "Zm9vYmE=");
    // 9001 bytes are 3000 groups of three and one byte more. The groups give 12,000 slashes and
    // the last byte gives "/w==", so no padding may appear in between.
    EXPECT_EQ(toBase64(std::string(9001, '\xFF')), std::string(12001, '/') + "w==");
}

} // namespace
} // namespace QV::GP
