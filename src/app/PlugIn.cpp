/*
 * Presents the instance to a VST2 host: it adds its flags to the record, reports the application's
 * start to the usage data unless that has begun, and answers a few queries itself, leaving the
 * others to InterfaceVST. A vendor property takes two calls that must agree, one for its size and
 * one for its content.
 */
#include "fxf/app/PlugIn.h"

#include "fxf/tracking/UsageDataTracking.h"
#include "platform/vst2/Text.h"

namespace QV::FXF::APP {

using namespace PLATFORM::VST2;

namespace {

constexpr std::uint32_t compactViewMode = 2;
constexpr std::uint8_t productFlag = 0;

} // namespace

PlugIn::PlugIn(const AB::VSTInstanceParams& params) : InterfaceVST(params) {
    // Or-ed in, because a plain assignment would lose the flags that the base constructor has set.
    record().flags |= EffectRecord::canReplace | EffectRecord::stateIsChunk | EffectRecord::canMono;
    if (!usage_data_tracking::isStarted()) {
        usage_data_tracking::setHostProperties(hostInfo().product, std::to_string(hostInfo().vendorVersion));
        usage_data_tracking::sendApplicationStart();
    }
    setViewModeMask(compactViewMode);
}

std::optional<AB::VendorPropertyInfo> PlugIn::getVendorPropertyInfo(AB::VendorProperty id) {
    switch (id) {
    // The size counts the terminating null, so a name of four bytes needs five.
    case AB::VendorProperty::ProductName: return AB::VendorPropertyInfo{getEffectName().size() + 1};
    case AB::VendorProperty::ProductFlag: return AB::VendorPropertyInfo{sizeof productFlag};
    default: return InterfaceVST::getVendorPropertyInfo(id);
    }
}

bool PlugIn::getVendorProperty(AB::VendorProperty id, void* data) {
    switch (id) {
    case AB::VendorProperty::ProductName: {
        const std::string name = getEffectName();
        // The limit comes from the name, not from the caller, so the buffer must have the size
        // that getVendorPropertyInfo gave.
        if (data) copyText(name, {static_cast<char*>(data), name.size() + 1});
        return data != nullptr;
    }
    case AB::VendorProperty::ProductFlag: return AB::writeProperty(data, productFlag);
    default: return InterfaceVST::getVendorProperty(id, data);
    }
}

CanDo PlugIn::canDo(std::string_view capability) {
    // The effect sends no MIDI, and a host that is told otherwise gives its track a MIDI output.
    const bool sendsMidi = capability == "sendVstEvents" || capability == "sendVstMidiEvent";
    return sendsMidi ? CanDo::No : InterfaceVST::canDo(capability);
}

} // namespace QV::FXF::APP
