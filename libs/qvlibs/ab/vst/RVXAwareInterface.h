#pragma once

#include "ab/vst/InterfaceVSTHeadless.h"

namespace QV::AB {

/// Adds the editor view modes of the maker's hosts, and the notifications that those hosts take. UI thread.
class RVXAwareInterface : public InterfaceVSTHeadless {
public:
    explicit RVXAwareInterface(const VSTInstanceParams& params);

    bool hostSupportsVendorCallbacks() override { return vendorCallbacks_; }
    bool notifyHost(std::uint32_t code, std::span<const std::uint8_t> data) override;
    bool getVendorProperty(VendorProperty id, void* data) override;
    bool setVendorProperty(VendorProperty id, void* data, std::uint64_t size) override;

protected:
    /// A mode is allowed when it has no bit outside the mask.
    void setViewModeMask(std::uint32_t mask) { viewModeMask_ = mask; }

    /// Nothing without an editor.
    virtual std::optional<std::uint32_t> getEditorViewMode() = 0;

    /// Whether the editor is in that mode afterwards.
    virtual bool setEditorViewMode(std::uint32_t mode) = 0;

private:
    std::uint32_t viewModeMask_ = 0;
    const bool vendorCallbacks_;
};

} // namespace QV::AB
