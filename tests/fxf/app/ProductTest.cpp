/*
 * Checks a product's settings and its credits text. The settings are read once with no registry
 * file written by the test, then again after writing one and creating an instance. The credits are
 * built twice and compared.
 */
#include "fxfdelay/Product.h"

#include "fxf/app/Entry.h"
#include "fxf/app/Settings.h"
#include "host/Instance.h"
#include "support/PrivateHome.h"

#include <gmock/gmock.h>

#include <ranges>
#include <set>

namespace QV::TEST {
namespace {

using namespace FXF::APP;

TEST(Settings, ComeFromTheUsersRegistryOrElseFromDefaults) {
    FXFDELAY::registerProduct();
    EXPECT_EQ(readDefaultViewSize(), 125);
    EXPECT_EQ(readQmlSourceRoot(), "");

    // This is a raw string, so both backslashes reach the file, where JSON reads each pair as one.
    writeFile(homeFolder() / ".config/Quorvel/registry.json", R"({
        "Software\\Quorvel\\Vantrel": {
            "DefaultViewSize": 150,
            "e4f71c9a2d6b08e3f5a1c7d94b2e60a8f3c91d57": 1,
            "7a3e9f1c5b08d2e6a4f7c1e93d5b08f2c6a4e917": 0
        },
        "Software\\Quorvel\\EffectFramework": { "FXFSourceRootPath": "/src/vantrel" }
    })");
    const HOST::Instance plugIn([](auto callback) { return createPlugInInstance(callback, 1, 2, 2); });
    EXPECT_EQ(readDefaultViewSize(), 150);
    EXPECT_EQ(readQmlSourceRoot(), "/src/vantrel");
    EXPECT_TRUE(isSet(FeatureSwitch::QmlFromSource));
    EXPECT_FALSE(isSet(FeatureSwitch::TestServer));
}

TEST(Credits, NameEverybodyOnceWithTheTeamFirstInAFreshOrder) {
    const auto names = [] {
        const std::string credits = FXFDELAY::makeHeaderTexts().creditsText;
        std::vector<std::string> list;
        for (const auto name : std::views::split(std::string_view(credits), std::string_view(", ")))
            list.emplace_back(name.begin(), name.end());
        return list;
    };
    const auto first = names(), second = names();
    // With over ten names and the first one fixed, at least ten can move. If all orders are
    // equally likely, two lists agree by chance at most once in 10! = 3,628,800 runs.
    ASSERT_GT(first.size(), 10u);
    EXPECT_EQ(std::set(first.begin(), first.end()).size(), first.size());
    EXPECT_NE(first, second);
    EXPECT_EQ(first.front(), "The Vantrel maintainers");
}

} // namespace
} // namespace QV::TEST
