#pragma once

#include <chrono>
#include <thread>

namespace QV::TEST {

/// Generous, because it only matters when a test is about to fail or the machine is overloaded.
inline constexpr std::chrono::milliseconds defaultPatience = std::chrono::seconds(60);

/// Polls until the condition holds; false when it never did. A condition may pump events as it goes.
template <typename Condition>
[[nodiscard]] bool waitUntil(Condition&& condition, std::chrono::milliseconds patience = defaultPatience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace QV::TEST
