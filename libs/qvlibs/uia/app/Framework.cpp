/*
 * Keeps the framework's process-wide state, a started flag and the host format, and reports the
 * version set at build time. Starting means creating the window for asynchronous events.
 */
#include "uia/app/Framework.h"

#include "uia/events/AsyncEventWindow.h"

#include <system_error>

namespace QV::UIA {

namespace {

bool initialized = false;
HostFormat currentFormat = HostFormat::Undefined;

} // namespace

bool initialize() {
    try {
        createAsyncEventWindow(/*tableOnly=*/false);
        initialized = true;
    } catch (const std::system_error&) {
        // Clears the flag as well, so the answer below is false.
        shutdown();
    }
    return initialized;
}

void shutdown() {
    destroyAsyncEventWindow();
    initialized = false;
}

bool isInitialized() {
    return initialized;
}

void setHostFormat(HostFormat format) {
    currentFormat = format;
}

HostFormat hostFormat() {
    return currentFormat;
}

std::uint32_t moduleVersionNumber() {
    // Version 2.5.7 would give 0x020507.
    return packedVersion(VANTREL_VERSION_MAJOR, VANTREL_VERSION_MINOR, VANTREL_VERSION_PATCH);
}

bool moduleVersionString(std::string& text) {
    constexpr std::string_view version = VANTREL_VERSION_TEXT;
    text += version.empty() ? "?.??.???" : version;
    return !version.empty();
}

} // namespace QV::UIA
