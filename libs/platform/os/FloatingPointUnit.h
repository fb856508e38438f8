#pragma once

#include <cfenv>
#include <optional>

namespace QV::PLATFORM {

/// For the calling thread: masks and clears all exceptions, rounds to nearest, and treats denormals as zero. The x87
/// also computes with its full precision.
void disableTrapsAndDenormals();

/// Puts back the calling thread's floating-point environment as it was when this was made.
class FloatingPointEnvironmentGuard {
public:
    FloatingPointEnvironmentGuard();
    ~FloatingPointEnvironmentGuard();
    FloatingPointEnvironmentGuard(const FloatingPointEnvironmentGuard&) = delete;
    FloatingPointEnvironmentGuard& operator=(const FloatingPointEnvironmentGuard&) = delete;

private:
    unsigned sseState_;
    std::optional<std::fenv_t> whole_;
};

} // namespace QV::PLATFORM
