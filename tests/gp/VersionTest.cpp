/*
 * Checks how version texts are parsed, ordered and printed. The parser takes semantic versions and
 * several looser spellings, and answers an empty version for what it cannot read. A version holds
 * its build number together with a flag that tells whether one was given, and the comparison heeds
 * that flag.
 */
#include "gp/values/Version.h"

#include <gmock/gmock.h>

namespace QV::GP {

// GoogleTest finds this by the namespace of its argument, so it has to stay outside the unnamed
// one.
void PrintTo(const Version& version, std::ostream* stream) {
    *stream << version.toString(5);
}

namespace {

Version withBuild(std::int32_t major, std::int32_t minor, std::int32_t patch, std::int32_t build) {
    return {major, minor, patch, build, {}, {}, true};
}

TEST(Version, ParsesSemanticAndLooseTexts) {
    // "-4" is a pre-release, but "-04" is not, as semantic versions allow no leading zero there,
    // and it becomes build 4. Before a lone closing bracket the last digit is split off as the
    // build: "1.2.34)" gives 1.2.3 with build 4, and "1.2.3)" gives 1.2 with build 3.
    const std::pair<std::string, Version> cases[] = {
        {"1.2.3-beta.1+exp.sha", {1, 2, 3, 0, {"beta", "1"}, "exp.sha"}},
        {"1.2.3+a-b", {1, 2, 3, 0, {}, "a-b"}},
        {"1.2.3-4", {1, 2, 3, 0, {"4"}}},
        {"1.2.3-04", withBuild(1, 2, 3, 4)},
        {"1.6.3.22", withBuild(1, 6, 3, 22)},
        {"5.1.3 (R12)", withBuild(5, 1, 3, 12)},
        {"5_1(RC2", withBuild(5, 1, 0, 2)},
        {"1.2.3)", withBuild(1, 2, 0, 3)},
        {"1.2.34)", withBuild(1, 2, 3, 4)},
        {"2.10", {2, 10}},
        {" 01/2 3\n", {1, 2, 3}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Version::parse(text), expected) << text;
}

TEST(Version, IsEmptyForAnUnparsableText) {
    // 2147483648 is one more than a signed 32-bit component can hold. The last text has a million
    // digits before the letter that spoils it.
    const std::string texts[] = {"",
                                 "beta",
                                 "1.2.",
                                 "1.2.3-",
                                 "1.2.3+",
                                 "1.2.3.4.5",
                                 "1.2.2147483648",
                                 "1.2.3.99999999999",
                                 std::string(1'000'000, '1') + 'x'};
    for (const std::string& text : texts)
        EXPECT_EQ(Version::parse(text), Version()) << text.substr(0, 20);
}

TEST(Version, OrdersBySemanticPrecedence) {
    const std::string ascending[] = {"0.9.9",      "1.0.0-alpha",  "1.0.0-alpha.1", "1.0.0-alpha.beta",
                                     "1.0.0-beta", "1.0.0-beta.2", "1.0.0-beta.11", "1.0.0-beta.99999999999",
                                     "1.0.0-rc.1", "1.0.0",        "1.2.3.4",       "1.2.3.10",
                                     "1.10"};
    for (const std::string& a : ascending) {
        // Both references point into the one array, so the order of their addresses is the
        // expected order. An element compared with itself must not be less.
        for (const std::string& b : ascending)
            EXPECT_EQ(Version::parse(a) < Version::parse(b), &a < &b) << a << ' ' << b;
    }
    // The build 9 has no flag and does not count, so neither version is less than the other.
    const Version withoutBuildNumber{1, 2, 3, 9};
    EXPECT_FALSE(withBuild(1, 2, 3, 4) < withoutBuildNumber);
    EXPECT_FALSE(withoutBuildNumber < withBuild(1, 2, 3, 4));
}

TEST(Version, PrintsTheComponentsAskedFor) {
    const Version candidate = Version::parse("1.2.3-rc.1+sha");
    EXPECT_EQ(candidate.toString(2), "1.2");
    EXPECT_EQ(candidate.toString(4), "1.2.3-rc.1");
    EXPECT_EQ(candidate.toString(5), "1.2.3-rc.1+sha");
    // The build number is printed as unsigned, so -1 appears as 4294967295.
    EXPECT_EQ(withBuild(1, 2, 3, -1).toString(4), "1.2.3.4294967295");
    // The digits split as 1, 02 and 03004, which leaves five for the patch.
    EXPECT_EQ(Version::fromInt(10203004).toString(3), "1.2.3004");
}

} // namespace
} // namespace QV::GP
