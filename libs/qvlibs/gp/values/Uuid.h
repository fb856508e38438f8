#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <string>

namespace QV::GP {

struct Uuid {
    std::array<std::uint8_t, 16> bytes{};

    auto operator<=>(const Uuid&) const = default;
};

/// A version 4 UUID from the system's cryptographic source.
Uuid generateRandomUuid();

/// A version 4 UUID from one fast generator that the process shares. Any thread may call it and none waits.
Uuid sharedRandomGenerator();

/// Lower case, grouped 8-4-4-4-12.
std::string uuidToString(const Uuid& uuid);

} // namespace QV::GP
