#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace QV::GP {

struct Version {
    std::int32_t major = 0;
    std::int32_t minor = 0;
    std::int32_t patch = 0;
    std::int32_t build = 0;
    std::vector<std::string> preRelease{};
    std::string buildMetadata{};
    bool hasBuildNumber = false; ///< `build` came from a fourth number in a version text.

    /// Reads a semantic version ("1.2.3-beta.1+exp") or up to four loosely separated numbers ("2.10", "5.1.3 (R12)").
    /// Any other text, and one with a number beyond 32 bits, gives the empty version.
    static Version parse(std::string_view text);

    /// Splits decimal digits: 10203004 is 1.2.3004.
    static Version fromInt(std::int32_t packed);

    /// The fourth component is the pre-release or else the build number; the fifth is the build metadata.
    std::string toString(std::uint32_t componentCount) const;

    bool isZero() const { return major == 0 && minor == 0 && patch == 0 && build == 0; }

    bool operator==(const Version&) const = default;
    /// Semantic precedence, then the build number if both or neither came with one.
    bool operator<(const Version& other) const;
};

} // namespace QV::GP
