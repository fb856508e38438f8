#include "platform/os/MappedFile.h"

#include "platform/os/File.h"

#include <sys/mman.h>

namespace QV::PLATFORM {

std::optional<MappedFile> MappedFile::open(const std::filesystem::path& path, bool writable) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const auto file = File::open(path, writable ? File::Access::ReadWrite : File::Access::Read);
    if (!file) return std::nullopt;

    const std::size_t size = file->size();
    void* view = mmap(nullptr, size, writable ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, file->descriptor(), 0);
    if (view == MAP_FAILED) return std::nullopt;
    return MappedFile(static_cast<std::uint8_t*>(view), size);
}

bool MappedFile::flush() {
    return msync(view_.get(), bytes().size(), MS_SYNC) == 0;
}

void MappedFile::Unmapper::operator()(std::uint8_t* view) const {
    munmap(view, size);
}

} // namespace QV::PLATFORM
