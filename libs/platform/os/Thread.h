#pragma once

#include <string>
#include <system_error>

namespace QV::PLATFORM {

/// Names the calling thread for debuggers. The system refuses more than 15 bytes.
bool setThreadName(const std::string& name);

/// Lets the calling thread, and the threads that it starts, give way to those of normal priority.
std::error_code lowerThreadPriority();

} // namespace QV::PLATFORM
