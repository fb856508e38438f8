#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace QV::AB {

enum class HostId : std::int32_t {
    MakerHost = 1,
    MakerDxi = 2,
    Coldrift = 3,
    Plim = 4,
    CubaseUpTo3700 = 10,
    CubaseBelow6000 = 11,
    CubaseBelow8200 = 12,
    Cubase8200 = 14,
    CubaseLater = 19,
    Nuendo = 20,
    Logic = 30,
    AudioEase = 40,
    Live = 50,
    Reaper = 51,
    DigitalPerformer = 52,
    FruityWrapper = 53,
    Other = 99,
};

/// What the host said about itself when the instance was made.
struct HostInfo {
    HostId hostId = HostId::Other;
    std::string vendor{};
    std::string product{};
    std::int32_t vendorVersion = 0;
    std::uint32_t hostCaps = 0; ///< one bit for each capability that the binding asks about
};

HostId identifyHost(std::string_view vendor, std::string_view product, std::int32_t vendorVersion);

} // namespace QV::AB
