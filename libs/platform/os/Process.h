#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace QV::PLATFORM {

/// The library or program that this code is linked into.
struct Module {
    const void* handle = nullptr; ///< Its load address.
    std::filesystem::path path;   ///< Absolute, with links resolved.
};

const Module& ownModule();

std::uint32_t currentProcessId();

/// The program that a process runs; empty when there is no such process, or it may not be asked.
std::filesystem::path processImagePath(std::uint32_t processId);

std::int64_t monotonicNanoseconds();

/// From the system's cryptographic source; throws `std::system_error` when there is none.
void fillWithRandomBytes(std::span<std::uint8_t> bytes);

/// Whether the process runs with the administrator's rights.
bool isProcessElevated();

/// Writes the text in one piece to where a developer looks for it: standard error.
void writeDebugOutput(std::string_view text);

/// Has the function called when the process exits. Use this rather than `std::atexit`, which does nothing in the
/// plug-in's library: that keeps its statics to the end, and they share the mechanism.
void callAtExit(void (*function)());

/// Whether the process has begun to exit, as far as the module has seen. From then on it calls no host: what is left
/// of the host's program may already be gone.
bool processIsExiting();

/// Whoever notices the exit first says so. Any thread.
void noteProcessExit();

/// Flushes the C streams and ends the process without running destructors.
[[noreturn]] void exitProcess(int exitCode);

} // namespace QV::PLATFORM
