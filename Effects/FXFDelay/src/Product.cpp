/*
 * Describes the delay to the framework in one call: registerProduct hands over its identity,
 * versions, parameter count and preset names, together with two functions, createComponent and
 * registerQml, that are passed on and not run here. The header texts are built apart from that,
 * anew whenever makeHeaderTexts is called. The preset names are taken from the factory sounds, so
 * that list alone decides which names are registered and in what order.
 */
#include "fxfdelay/Product.h"

#include "fxf/app/AppModule.h"
#include "fxf/app/QmlRegistration.h"
#include "fxfdelay/comp/FXFDelay.h"
#include "fxfdelay/comp/ParameterTable.h"
#include "fxfdelay/presets/FactorySounds.h"
#include "fxfdelay/qt/Resources.h"
#include "fxfdelay/ui/FXFDelayUI.h"
#include "platform/os/FourCharCode.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <random>

namespace QV::FXFDELAY {
namespace {

// FXFDelay::productName holds the same text in a constant of its own, so the two have to change
// together.
constexpr const char* productName = "Vantrel";

constexpr auto teamNames = std::to_array<std::string_view>({"The Vantrel maintainers"});

/// The libraries and typefaces that the plug-in is built with.
constexpr auto contributorNames =
    std::to_array<std::string_view>({"Qt", "Boost", "fmt", "OpenSSL", "C++ REST SDK", "MessagePack for C++",
                                     "JSON for Modern C++", "Expat", "XCB", "xkbcommon", "Open Sans", "Roboto"});

// Only the order within each group changes, as the team is joined before the contributors. The
// shuffles work on copies, because the arrays are constants.
std::string shuffledCredits() {
    std::mt19937 generator(std::random_device{}());
    auto team = teamNames;
    auto contributors = contributorNames;
    std::shuffle(team.begin(), team.end(), generator);
    std::shuffle(contributors.begin(), contributors.end(), generator);
    return fmt::format("{}, {}", fmt::join(team, ", "), fmt::join(contributors, ", "));
}

// Registration calls this twice: with the real build number for the plug-in's version, and with 0
// for the authoring version, which therefore stays the same across builds of one patch level.
GP::Version versionWithBuild(std::int32_t build) {
    return {.major = VANTREL_VERSION_MAJOR,
            .minor = VANTREL_VERSION_MINOR,
            .patch = VANTREL_VERSION_PATCH,
            .build = build,
            .hasBuildNumber = true};
}

void registerQml() {
    FXF::APP::registerUncreatableType<COMP::FXFDelayUI>("FXFDelay", "FXFDelayUI");
    initMainComponentResources();
}

} // namespace

// Runs while the library is being loaded, from a static initialiser in Module.cpp, and reads the
// factory sounds at once for their names. Nothing reached from here may depend on a static of
// another source file that needs code to set it up.
void registerProduct() {
    FXF::APP::AppModule::install({
        .name = productName,
        .vendor = "Quorvel",
        .productId = "544",
        .uniqueId = PLATFORM::fourCharCode("Qv$B"),
        .version = versionWithBuild(VANTREL_VERSION_BUILD),
        .numPrograms = 128,
        .numParameters = COMP::hostParameterCount,
        .createComponent = COMP::createComponent,
        .registerQml = registerQml,
        .sourceFolder = "FXFDelay",
        .soundApplicationId = 29,
        .authoringVersion = versionWithBuild(0),
        .bankChain = {productName},
        .presetType = "Delay",
        .presetSubtype = "Delay",
        .factoryPresetNames = COMP::factoryPresetNames(),
    });
}

FXF::COMP::HeaderTexts makeHeaderTexts() {
    return {
        .manualFileName = "Vantrel Manual English.pdf",
        .productPageUrl = "https://" VANTREL_WEB_HOST "/products/brenvolt/effects/vantrel/",
        .pricingPageUrl = "https://" VANTREL_WEB_HOST "/pricing/vantrel/",
        .usageDataPageUrl = "https://" VANTREL_WEB_HOST "/support/usage-data/",
        .productName = productName,
        .aboutYear = "2024",
        .viewSizeMenuEnabled = true,
        .creditsText = shuffledCredits(),
    };
}

// The list is built on the first call and kept, so the reference stays valid and later calls cost
// nothing.
const std::vector<std::string>& COMP::factoryPresetNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const PRESETS::Sound& sound : PRESETS::factorySounds())
            all.emplace_back(sound.name);
        return all;
    }();
    return names;
}

} // namespace QV::FXFDELAY
