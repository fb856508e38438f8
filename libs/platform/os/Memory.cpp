#include "platform/os/Memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <memory>

namespace QV::PLATFORM {

void populatePages(void* memory, std::size_t bytes) {
    const auto pageBytes = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    if (std::align(pageBytes, pageBytes, memory, bytes))
        madvise(memory, bytes - bytes % pageBytes, MADV_POPULATE_WRITE);
}

} // namespace QV::PLATFORM
