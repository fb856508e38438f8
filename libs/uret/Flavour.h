#pragma once

#include <cstdint>

namespace qv::uret {

/// The kind of build. Beta and test builds report under a token of their own.
enum class Flavour : std::int32_t { Productive = 0, Beta = 1, Test = 2 };

} // namespace qv::uret
