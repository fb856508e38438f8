#include "fxf/app/PresetHost.h"

#include "fxf/comp/Component.h"

namespace QV::FXF::APP {

PresetHost::PresetHost(AB::InterfaceBase& owner, COMP::Component& component) : owner_(owner), component_(component) {}

bool PresetHost::writeState(GP::Stream& stream) {
    return component_.saveStateToStream(stream, COMP::StateMode::Host);
}

bool PresetHost::readState(GP::Stream& stream) {
    return component_.loadStateFromStream(stream, COMP::StateMode::Host);
}

} // namespace QV::FXF::APP
