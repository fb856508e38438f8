#pragma once

#include <cstdint>
#include <string>

namespace QV::UIA {

/// Starts the framework, on the UI thread and with a Qt application. A failure leaves nothing behind.
bool initialize();
void shutdown();
bool isInitialized();

/// The form in which the program is running.
enum class HostFormat : std::uint32_t { Undefined = 0, Standalone = 1, Vst = 2, Vst3 = 3, AudioUnit = 5, Aax = 8 };

/// Set during start-up, before any other thread reads it.
void setHostFormat(HostFormat format);
HostFormat hostFormat();

/// One byte each for the minor version and the patch level, with the major version above them.
constexpr std::uint32_t packedVersion(std::uint32_t major, std::uint32_t minor, std::uint32_t patch) {
    return major << 16 | (minor & 0xFF) << 8 | (patch & 0xFF);
}

/// This module's version, packed.
std::uint32_t moduleVersionNumber();

/// Appends this module's version as text. Without one it appends "?.??.???" and answers false.
bool moduleVersionString(std::string& text);

} // namespace QV::UIA
