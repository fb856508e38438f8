#include "platform/os/MappedFile.h"

#include <sys/mman.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace QV::PLATFORM {
namespace {

/// Calls `copy(done, piece)` until all is copied or a call moves nothing, and answers the total.
template <typename Copy>
std::uint64_t inPieces(std::uint64_t count, Copy copy) {
    // The most that one read or write moves, which also keeps a count a positive `ssize_t`.
    constexpr std::uint64_t largestPiece = 0x7FFFF000;
    std::uint64_t total = 0;
    while (total < count) {
        const ssize_t moved = copy(total, static_cast<std::size_t>(std::min(count - total, largestPiece)));
        if (moved < 0 && errno == EINTR) continue;
        if (moved <= 0) break;
        total += static_cast<std::uint64_t>(moved);
    }
    return total;
}

} // namespace

std::optional<MappedFile> MappedFile::open(const std::filesystem::path& path, bool writable) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    auto file = File::open(path, writable ? File::Access::ReadWrite : File::Access::Read);
    if (!file) return std::nullopt;

    const std::size_t size = file->size();
    void* view = mmap(nullptr, size, writable ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, file->descriptor(), 0);
    if (view == MAP_FAILED) return std::nullopt;
    return MappedFile(*std::move(file), static_cast<std::uint8_t*>(view), size);
}

std::uint64_t MappedFile::read(std::uint64_t offset, std::span<std::uint8_t> destination) const {
    const std::uint64_t count = std::min<std::uint64_t>(destination.size(), size() - std::min(offset, size()));
    return inPieces(count, [&](std::uint64_t done, std::size_t piece) {
        return pread(file_.descriptor(), destination.data() + done, piece, static_cast<off_t>(offset + done));
    });
}

std::uint64_t MappedFile::write(std::uint64_t offset, std::span<const std::uint8_t> source) {
    const std::uint64_t count = std::min<std::uint64_t>(source.size(), size() - std::min(offset, size()));
    const std::uint64_t written = inPieces(count, [&](std::uint64_t done, std::size_t piece) {
        // The kernel only reads from the source.
        iovec from{const_cast<std::uint8_t*>(source.data() + done), piece};
        iovec into{view_.get() + offset + done, piece};
        // Asked every time, since a child forked meanwhile is another process.
        const ssize_t moved = process_vm_writev(getpid(), &from, 1, &into, 1, 0);
        if (moved >= 0 || (errno != ENOSYS && errno != EPERM)) return moved;
        // Where the kernel may not copy within a process, the file stands in for the view; it grows again instead.
        return pwrite(file_.descriptor(), from.iov_base, piece, static_cast<off_t>(offset + done));
    });
    // Bytes that land in the last page beyond a new end are copied, but belong to no file.
    return std::min(written, file_.size() - std::min(offset, file_.size()));
}

bool MappedFile::flush() {
    return msync(view_.get(), size(), MS_SYNC) == 0;
}

void MappedFile::Unmapper::operator()(std::uint8_t* view) const {
    munmap(view, size);
}

} // namespace QV::PLATFORM
