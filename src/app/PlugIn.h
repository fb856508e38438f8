#pragma once

#include "ab/vst/InterfaceVST.h"

namespace QV::FXF::APP {

/// One instance of the product as a VST 2 host sees it.
class PlugIn final : public AB::InterfaceVST {
public:
    explicit PlugIn(const AB::VSTInstanceParams& params);

    std::optional<AB::VendorPropertyInfo> getVendorPropertyInfo(AB::VendorProperty id) override;
    bool getVendorProperty(AB::VendorProperty id, void* data) override;

private:
    PLATFORM::VST2::CanDo canDo(std::string_view capability) override;
};

} // namespace QV::FXF::APP
