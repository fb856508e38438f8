#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace QV::TEST {

/// A fresh folder that is removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

private:
    std::filesystem::path path_;
};

/// Another process, which holds the exclusive lock of a file as a writer does and is then stopped, as if in the middle
/// of its work. It is killed with this object, or with the thread that made it.
class StoppedLockHolder {
public:
    explicit StoppedLockHolder(const std::filesystem::path& file);
    ~StoppedLockHolder();
    StoppedLockHolder(const StoppedLockHolder&) = delete;
    StoppedLockHolder& operator=(const StoppedLockHolder&) = delete;

private:
    int id_ = 0;
};

/// The whole file; throws when it cannot be opened.
std::string readFile(const std::filesystem::path& path);

/// Creates the file and the folders above it; throws on failure.
void writeFile(const std::filesystem::path& path, std::string_view bytes);

} // namespace QV::TEST
