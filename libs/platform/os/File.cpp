#include "platform/os/File.h"

#include "platform/os/Descriptor.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace QV::PLATFORM {
namespace {

struct OpenFlags {
    int flags;
    const char* streamMode;
};

OpenFlags flagsFor(File::Access access) {
    switch (access) {
    case File::Access::Write: return {O_WRONLY | O_CREAT, "wb"};
    case File::Access::ReadWrite: return {O_RDWR | O_CREAT, "r+b"};
    case File::Access::CreateNew: return {O_RDWR | O_CREAT | O_EXCL, "r+b"};
    case File::Access::Read: break;
    }
    return {O_RDONLY, "rb"};
}

struct stat statusOf(int descriptor) {
    struct stat status {};
    fstat(descriptor, &status);
    return status;
}

} // namespace

std::optional<File> File::open(const std::filesystem::path& path, Access access) {
    constexpr mode_t permissionsBeforeMask = 0666;
    const auto [flags, streamMode] = flagsFor(access);
    const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, permissionsBeforeMask);
    if (descriptor < 0) return std::nullopt;

    std::FILE* stream = S_ISDIR(statusOf(descriptor).st_mode) ? nullptr : fdopen(descriptor, streamMode);
    if (!stream) {
        ::close(descriptor);
        return std::nullopt;
    }
    return File(stream);
}

// A C stream needs a seek between a read and a write.
bool File::turn(Direction direction) {
    const Direction previous = std::exchange(direction_, direction);
    return previous == direction || previous == Direction::None || fseeko(stream_.get(), 0, SEEK_CUR) == 0;
}

std::uint64_t File::read(void* destination, std::uint64_t count) {
    return count > 0 && turn(Direction::Reading) ? std::fread(destination, 1, count, stream_.get()) : 0;
}

std::uint64_t File::write(const void* source, std::uint64_t count) {
    return count > 0 && turn(Direction::Writing) ? std::fwrite(source, 1, count, stream_.get()) : 0;
}

bool File::seek(std::int64_t offset, Anchor anchor) {
    const int whence = anchor == Anchor::Begin ? SEEK_SET : anchor == Anchor::Current ? SEEK_CUR : SEEK_END;
    return fseeko(stream_.get(), offset, whence) == 0;
}

std::int64_t File::position() const {
    return ftello(stream_.get());
}

bool File::atEnd() const {
    return std::feof(stream_.get()) != 0;
}

std::uint64_t File::size() const {
    return static_cast<std::uint64_t>(statusOf(descriptor()).st_size);
}

bool File::truncate() {
    return !S_ISREG(statusOf(descriptor()).st_mode) || ftruncate(descriptor(), 0) == 0;
}

bool File::flush() {
    return direction_ != Direction::Writing || std::fflush(stream_.get()) == 0;
}

bool File::synchronize() {
    // Some file systems cannot synchronise at all, which loses nothing.
    return flush() && (fsync(descriptor()) == 0 || errno == EINVAL);
}

bool File::close() {
    return std::fclose(stream_.release()) == 0;
}

File::LockResult File::lock(bool wait) {
    return lockDescriptor(descriptor(), wait);
}

bool File::unlock() {
    return flock(descriptor(), LOCK_UN) == 0;
}

bool File::isAt(const std::filesystem::path& path) const {
    struct stat named {};
    const struct stat held = statusOf(descriptor());
    return stat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

int File::descriptor() const {
    return fileno(stream_.get());
}

File::LockResult lockDescriptor(int descriptor, bool wait) {
    while (flock(descriptor, wait ? LOCK_EX : LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) return File::LockResult::Busy;
        if (errno != EINTR) return File::LockResult::Failed;
    }
    return File::LockResult::Taken;
}

void synchronizeFolder(const std::filesystem::path& folder) {
    const Descriptor opened(open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (opened.get() >= 0) fsync(opened.get());
}

std::optional<FileStamp> fileStamp(const std::filesystem::path& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return std::nullopt;
    const auto time = [](const timespec& since) {
        const auto sinceEpoch = std::chrono::seconds(since.tv_sec) + std::chrono::nanoseconds(since.tv_nsec);
        return std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(sinceEpoch));
    };
    return FileStamp{.device = status.st_dev,
                     .inode = status.st_ino,
                     .size = static_cast<std::uint64_t>(status.st_size),
                     .modified = time(status.st_mtim),
                     .changed = time(status.st_ctim)};
}

bool isWritable(const std::filesystem::path& path) {
    return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

} // namespace QV::PLATFORM
