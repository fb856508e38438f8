#pragma once

namespace QV::GP::Assertion {

/// Reports a failed internal check in a message box and ends the process with exit code 1. Any thread may call it;
/// a second report while the box is open ends the process at once. Either text may be null.
[[noreturn]] void fail(const char* file, int line, const char* message = nullptr) noexcept;

} // namespace QV::GP::Assertion
