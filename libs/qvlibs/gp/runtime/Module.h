#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace QV::GP {

// Who this module is. The setters belong to start-up; afterwards any thread may read.

inline constexpr std::string_view companyName = "Quorvel";

/// A four-character code; "????" until it is set.
std::uint32_t moduleCode();
void setModuleCode(std::uint32_t code);

/// The company's name until it is set. At most 256 bytes are kept.
const std::string& applicationName();
void setApplicationName(std::string_view name);

/// Identifies the loaded library that this code is part of.
const void* getModuleHandle();
/// The absolute path of that library.
const std::filesystem::path& modulePath();

/// Whether the process has the administrator's rights, as recorded by the library's start-up.
bool processElevated();
void setProcessElevated(bool elevated);

/// Set from the library's shut-down until its next start-up. Any thread may call either.
bool isShuttingDown();
void setShuttingDown(bool shuttingDown);

} // namespace QV::GP
