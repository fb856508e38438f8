#include "gp/runtime/Assertion.h"

#include "gp/runtime/Log.h"
#include "gp/runtime/MessageBox.h"
#include "platform/os/Process.h"
#include "platform/os/Thread.h"

#include <array>
#include <atomic>
#include <cstdio>

namespace QV::GP::Assertion {
namespace {

constexpr std::size_t reportSize = 1024;
constexpr int failureExitCode = 1;

std::atomic_flag reportInProgress;

/// A process that has just failed a check may hand over a pointer to anything.
bool looksLikeText(const char* text) {
    for (std::size_t i = 0; text && i < reportSize && static_cast<unsigned char>(text[i]) < 0x80; ++i) {
        if (text[i] == '\0') return true;
    }
    return false;
}

} // namespace

void fail(const char* file, int line, const char* message) noexcept {
    if (!looksLikeText(file)) file = "(null)";
    std::array<char, reportSize> report{};
    if (looksLikeText(message)) {
        std::snprintf(report.data(), report.size(), "Error %s:%d\n\n%s", file, line, message);
    } else {
        std::snprintf(report.data(), report.size(), "Error %s:%d", file, line);
    }

    try {
        // Waiting for the first report could hang: this may be the very thread that has to show its box.
        if (reportInProgress.test_and_set()) {
            Log::print("", report.data());
        } else {
            showMessageBox(report.data());
        }
    } catch (...) {
        PLATFORM::rethrowIfThreadEnds();
        PLATFORM::writeDebugOutput(report.data());
    }
    PLATFORM::exitProcess(failureExitCode);
}

} // namespace QV::GP::Assertion
