#include "platform/os/Process.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/random.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>

namespace QV::PLATFORM {
namespace {

std::atomic<bool> exiting = false;

Module findOwnModule() {
    static const char anchor = 0;
    Dl_info info{};
    link_map* map = nullptr;
    if (!dladdr1(&anchor, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP)) return {};

    // The loader knows the main program only by the name it was started with.
    const std::filesystem::path name = *map->l_name ? map->l_name : "/proc/self/exe";
    std::error_code error;
    const auto resolved = std::filesystem::canonical(name, error);
    return {info.dli_fbase, error ? name : resolved};
}

} // namespace

const Module& ownModule() {
    static const Module module = findOwnModule();
    return module;
}

std::uint32_t currentProcessId() {
    return static_cast<std::uint32_t>(getpid());
}

std::filesystem::path processImagePath(std::uint32_t processId) {
    std::error_code ignored;
    return std::filesystem::read_symlink("/proc/" + std::to_string(processId) + "/exe", ignored);
}

std::int64_t monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

void fillWithRandomBytes(std::span<std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t count = getrandom(bytes.data(), bytes.size(), 0);
        if (count >= 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(count));
        } else if (errno != EINTR) {
            throw std::system_error(errno, std::generic_category(), "getrandom");
        }
    }
}

bool isProcessElevated() {
    return geteuid() == 0;
}

void writeDebugOutput(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
}

void callAtExit(void (*function)()) {
    on_exit([](int /*status*/, void* argument) { reinterpret_cast<void (*)()>(argument)(); },
            reinterpret_cast<void*>(function));
}

bool processIsExiting() {
    return exiting.load(std::memory_order_acquire);
}

void noteProcessExit() {
    exiting.store(true, std::memory_order_release);
}

void exitProcess(int exitCode) {
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

} // namespace QV::PLATFORM
