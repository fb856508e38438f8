#pragma once

#include <cstdint>
#include <string_view>

namespace QV::GP {

// One thread starts and stops the library, as often as it likes.

/// An empty name keeps the current one. False when a step failed, which leaves the library stopped.
/// Starting it twice is a fatal error.
bool initialize(std::uint32_t moduleCode, std::string_view applicationName = {});

/// Safe in any state.
void terminate();

} // namespace QV::GP
