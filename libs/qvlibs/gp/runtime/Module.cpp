/*
 * Holds the module's process-wide identity and flags behind plain accessors. The code and the name
 * are unsynchronized, so they must be set before other threads read them; the two flags are atomic
 * and may change at any time.
 */
#include "gp/runtime/Module.h"

#include "gp/text/Text.h"
#include "platform/os/FourCharCode.h"
#include "platform/os/Process.h"

#include <atomic>

namespace QV::GP {
namespace {

constexpr std::size_t maxApplicationNameLength = 256;

std::uint32_t currentModuleCode = PLATFORM::fourCharCode("????");
std::atomic<bool> elevatedFlag = false;
std::atomic<bool> shuttingDownFlag = false;

// A local static is built on first use, so the name is ready even for static initializers in other
// source files.
std::string& storedApplicationName() {
    static std::string name(companyName);
    return name;
}

} // namespace

std::uint32_t moduleCode() {
    return currentModuleCode;
}

void setModuleCode(std::uint32_t code) {
    currentModuleCode = code;
}

const std::string& applicationName() {
    return storedApplicationName();
}

void setApplicationName(std::string_view name) {
    storedApplicationName() = left(name, maxApplicationNameLength);
}

const void* getModuleHandle() {
    return PLATFORM::ownModule().handle;
}

const std::filesystem::path& modulePath() {
    return PLATFORM::ownModule().path;
}

bool processElevated() {
    return elevatedFlag;
}

void setProcessElevated(bool elevated) {
    elevatedFlag = elevated;
}

bool isShuttingDown() {
    return shuttingDownFlag;
}

void setShuttingDown(bool shuttingDown) {
    shuttingDownFlag = shuttingDown;
}

} // namespace QV::GP
