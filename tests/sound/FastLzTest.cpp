/*
 * Packs and unpacks byte strings with the FastLZ code and checks both the result and, for small
 * inputs, the exact tokens. The helpers turn strings into bytes and back, so that cases can be
 * written as text or as token values. Round trips cover the limits of the format, stored samples
 * tie it to data packed elsewhere, and damaged tokens must give an empty result.
 */
#include "SoundTest.h"

#include "sound/support/FastLz.h"
#include "support/Files.h"

#include <random>

namespace QV::SOUND {
namespace {

std::string packed(const std::string& raw) {
    return stringOf(FASTLZ::compress(bytesOf(raw)));
}

// The capacity is a hard limit for the output. What decompress returns becomes the size, so a
// return of 0 for damaged input gives an empty string.
std::string unpacked(const std::string& tokens, std::size_t capacity) {
    std::vector<std::uint8_t> raw(capacity);
    raw.resize(FASTLZ::decompress(bytesOf(tokens), raw));
    return stringOf(raw);
}

// The fixed seed makes every run see the same bytes.
std::string noise(std::size_t size, unsigned seed = 1) {
    std::minstd_rand random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() >> 8);
    return bytes;
}

std::string tokens(std::initializer_list<int> values) {
    return {values.begin(), values.end()};
}

TEST(FastLz, ExpandsTheSamplePairsAndPacksAsTightly) {
    for (const std::string name : {"/level1", "/level2"}) {
        const std::string raw = TEST::readFile(SOUND_FIXTURES + name + ".raw");
        const std::string sample = TEST::readFile(SOUND_FIXTURES + name + ".packed");
        EXPECT_TRUE(unpacked(sample, raw.size()) == raw) << name;
        EXPECT_TRUE(unpacked(packed(raw), raw.size()) == raw) << name;
        // The packer may choose other tokens than the sample did, but may need at most 15 % more
        // room.
        EXPECT_LE(packed(raw).size(), sample.size() * 1.15) << name;
    }
}

TEST(FastLz, SplitsLongMatchesAsEachLevelDemandsAndEndsOnLiterals) {
    // One literal, then matches at distance 1: 0xE0 with 255 gives 7 + 2 + 255 = 264 bytes, the
    // longest of level 1, and 0xE0 with 25 gives 34. With the closing literal that makes 1 + 264 +
    // 34 + 1 = 300.
    EXPECT_EQ(packed(std::string(300, 'a')), tokens({0, 'a', 0xE0, 255, 0, 0xE0, 25, 0, 0, 'a'}));
    // The top three bits of the first byte hold the level. From 65536 bytes on it is level 2,
    // marked by 0x20.
    EXPECT_EQ(packed(std::string(65535, 'a')).front(), 0);
    // 65534 matched bytes = 9 + 256 * 255 + 245
    EXPECT_EQ(packed(std::string(65536, 'a')),
              tokens({0x20, 'a', 0xE0}) + std::string(256, '\xFF') + tokens({245, 0, 0, 'a'}));
}

TEST(FastLz, RoundTripsAtEveryLimitOfDistanceAndLength) {
    const std::string motif = noise(40, 2);
    for (const std::size_t padding : {0, 70000}) {
        for (const std::size_t distance : {8190, 8191, 8192, 8193, 73727, 73728}) {
            // The second motif starts exactly the given distance behind the first. The padding
            // lifts short inputs over the size at which level 2 begins.
            const std::string raw = motif + std::string(distance - motif.size(), 0) + motif + std::string(padding, 1);
            EXPECT_TRUE(unpacked(packed(raw), raw.size()) == raw) << distance;
        }
        // Runs up to 539 go past two full matches of 264, and tails of up to 39 bytes past the 32
        // literals that one token holds.
        for (std::size_t length = 0; length < 540; ++length) {
            const std::string raw = std::string(length, 'a') + noise(length % 40) + std::string(padding, 1);
            ASSERT_TRUE(unpacked(packed(raw), raw.size()) == raw) << length;
        }
    }
    const std::string incompressible = noise(100000);
    // One control byte for every 32 literals makes 103125 bytes.
    EXPECT_LE(packed(incompressible).size(), 105000u);
    EXPECT_TRUE(unpacked(packed(incompressible), 100000) == incompressible);
}

TEST(FastLz, DamagedTokensYieldNothing) {
    // 1 announces two literals, and 0x40 with 1 copies four bytes from two back, which fills the
    // six bytes exactly. The last two damaged inputs vary this to go one byte too far.
    EXPECT_EQ(unpacked(tokens({1, 'a', 'b', 0x40, 1}), 6), "ababab");
    for (const std::string& damaged : {
             tokens({}), tokens({0x40, 'a'}),       // no such level
             tokens({2, 'a', 'b'}),                 // literals cut short
             tokens({0, 'a', 0x20}),                // no distance
             tokens({0x20, 'a', 0x3F, 255, 0}),     // half a far distance
             tokens({0, 'a', 0x20, 1}),             // reaches before the start
             tokens({1, 'a', 'b', 0x60, 1}),        // the match overflows
             tokens({1, 'a', 'b', 0x40, 1, 0, 'c'}) // the literals overflow
         })
        EXPECT_EQ(unpacked(damaged, 6), "") << testing::PrintToString(damaged);
}

} // namespace

} // namespace QV::SOUND
