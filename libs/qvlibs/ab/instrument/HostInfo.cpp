/*
 * Turns the names and version that a host reports into a HostId by walking an ordered table of
 * rules.
 */
#include "ab/instrument/HostInfo.h"

#include <limits>

namespace QV::AB {
namespace {

enum class Match { Product, ProductStart, Vendor };

struct HostRule {
    Match match;
    std::string_view text;
    HostId id;
    // The default fits any version, so a rule without a limit catches whatever the limited ones
    // above it let through.
    std::int32_t lastVersion = std::numeric_limits<std::int32_t>::max();
};

/// The first rule that fits decides.
constexpr HostRule hostRules[] = {
    {Match::Product, "QVHOST", HostId::MakerHost},
    {Match::Product, "QV-DXi", HostId::MakerDxi},
    {Match::Product, "Cubase VST", HostId::CubaseUpTo3700, 3700},
    {Match::Product, "Cubase VST", HostId::CubaseBelow6000, 5999},
    {Match::Product, "Cubase VST", HostId::CubaseBelow8200, 8199},
    {Match::Product, "Cubase VST", HostId::Cubase8200, 8200},
    {Match::Product, "Cubase VST", HostId::CubaseLater},
    {Match::Product, "Logic", HostId::Logic},
    {Match::Product, "Nuendo", HostId::Nuendo},
    {Match::Vendor, "Audio Ease", HostId::AudioEase},
    {Match::Product, "Live", HostId::Live},
    {Match::Vendor, "Ableton", HostId::Live},
    {Match::Product, "REAPER", HostId::Reaper},
    {Match::ProductStart, "Coldrift", HostId::Coldrift},
    {Match::ProductStart, "Plim", HostId::Plim},
    {Match::ProductStart, "com.motu.DigitalPerformer", HostId::DigitalPerformer},
    {Match::Product, "Fruity Wrapper", HostId::FruityWrapper},
};

} // namespace

// Names are compared case by case with the exact text, except for ProductStart, which takes any
// ending. For "Cubase VST" at version 7000, the limits 3700 and 5999 are too low and 8199 fits,
// giving CubaseBelow8200. Rules for one product must therefore stand in rising order of
// lastVersion.
HostId identifyHost(std::string_view vendor, std::string_view product, std::int32_t vendorVersion) {
    for (const HostRule& rule : hostRules) {
        const std::string_view name = rule.match == Match::Vendor ? vendor : product;
        const bool fits = rule.match == Match::ProductStart ? name.starts_with(rule.text) : name == rule.text;
        if (fits && vendorVersion <= rule.lastVersion) return rule.id;
    }
    return HostId::Other;
}

} // namespace QV::AB
