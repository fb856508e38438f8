#pragma once

#include "ab/instrument/InterfaceBase.h"
#include "ab/vst/StateCopies.h"

namespace QV::AB {

/// Adds the properties through which the maker's hosts exchange state and preset metadata. UI thread.
class ZPXAwareInterface : public InterfaceBase {
public:
    using InterfaceBase::InterfaceBase;

    std::optional<VendorPropertyInfo> getVendorPropertyInfo(VendorProperty id) override;
    bool getVendorProperty(VendorProperty id, void* data) override;
    bool setVendorProperty(VendorProperty id, void* data, std::uint64_t size) override;

private:
    bool saveHostState(HostStateRecord* record);
    bool loadHostState(HostStateRecord* record);
    bool savePresetMetadata(DataRecord* record);
    bool loadPresetMetadata(const DataRecord* record);

    StateCopies hostStateCopies_; ///< of the host state and the preset metadata
};

} // namespace QV::AB
