/*
 * Answers the view mode properties itself and leaves other properties to the base class, and sends
 * notifications to hosts that said at construction that they take them.
 */
#include "ab/vst/RVXAwareInterface.h"

#include <vector>

namespace QV::AB {

// Asked now, while the host waits for us. The first need may be a timer's, on a thread that the host does not know.
RVXAwareInterface::RVXAwareInterface(const VSTInstanceParams& params)
    : InterfaceVSTHeadless(params), vendorCallbacks_(canHostDo("QVLRVXVendorSpecificCallbacks") > 0) {}

bool RVXAwareInterface::notifyHost(std::uint32_t code, std::span<const std::uint8_t> data) {
    if (!hostSupportsVendorCallbacks()) return false;
    // The tag fills the upper half and the code keeps its low 16 bits, so 0x12345 is sent as
    // 0x2345 under "RX".
    const std::int32_t index = vendorTag("RX") | static_cast<std::int32_t>(code & vendorIdMask);
    // The callback owns its bytes, so it does not depend on how long the caller keeps `data`.
    return tellHost([this, index, copy = std::vector(data.begin(), data.end())] {
        return host().vendorSpecific(index, std::ssize(copy), const_cast<std::uint8_t*>(copy.data())) == 1;
    });
}

bool RVXAwareInterface::getVendorProperty(VendorProperty id, void* data) {
    if (id == VendorProperty::ViewModeMask) return writeProperty(data, viewModeMask_);
    if (id != VendorProperty::ViewMode) return InterfaceVSTHeadless::getVendorProperty(id, data);

    const auto mode = getEditorViewMode();
    return mode && writeProperty(data, *mode);
}

bool RVXAwareInterface::setVendorProperty(VendorProperty id, void* data, std::uint64_t size) {
    if (id != VendorProperty::ViewMode) return InterfaceVSTHeadless::setVendorProperty(id, data, size);

    std::uint32_t mode = 0;
    if (!data || size != sizeof mode) return false;
    std::memcpy(&mode, data, sizeof mode);
    // With a mask of 3, mode 2 passes and mode 4 is refused. Until a mask is set, only mode 0
    // passes.
    return (mode & viewModeMask_) == mode && setEditorViewMode(mode);
}

} // namespace QV::AB
