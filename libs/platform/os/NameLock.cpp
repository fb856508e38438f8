#include "platform/os/NameLock.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

namespace QV::PLATFORM {
namespace {

/// FNV-1a, which is the same in every process, unlike the standard library's hashes.
std::uint64_t stableHash(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 1099511628211ULL;
    }
    return hash;
}

} // namespace

std::optional<NameLock> NameLock::open(const std::filesystem::path& folder, const std::filesystem::path& name) {
    struct stat status {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return std::nullopt;
    // The folder by its identity, however it is spelt; the name by a hash, since socket names are short. Two names
    // of one folder that share a hash only make one of their saves wait for the other.
    char address[80];
    std::snprintf(address, sizeof address, "qv-new-file/%llx/%llx/%016llx",
                  static_cast<unsigned long long>(status.st_dev), static_cast<unsigned long long>(status.st_ino),
                  static_cast<unsigned long long>(stableHash(name.native())));
    return NameLock(address);
}

NameLock::NameLock(NameLock&& other) noexcept
    : address_(std::move(other.address_)), descriptor_(std::exchange(other.descriptor_, -1)) {}

NameLock::~NameLock() {
    if (descriptor_ >= 0) close(descriptor_);
}

File::LockResult NameLock::lock() {
    if (descriptor_ < 0) descriptor_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor_ < 0) return File::LockResult::Failed;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A leading zero byte puts the name outside the file system.
    std::memcpy(address.sun_path + 1, address_.data(), address_.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + address_.size());
    if (bind(descriptor_, reinterpret_cast<const sockaddr*>(&address), length) == 0) return File::LockResult::Taken;
    return errno == EADDRINUSE ? File::LockResult::Busy : File::LockResult::Failed;
}

} // namespace QV::PLATFORM
