#include "ab/vst/StateCopies.h"

#include "platform/desktop/thread/UiThread.h"

namespace QV::AB {

// A thread that ends leaves its copy behind, but the next thread often gets its id, and with it that place.
std::span<const std::uint8_t> StateCopies::keep(const GP::MemoryStream& stream) {
    const std::span<const std::uint8_t> written = stream.storage().written();
    std::vector<std::uint8_t>& copy = copies_[PLATFORM::callerThread()];
    copy.assign(written.begin(), written.end());
    return copy;
}

} // namespace QV::AB
