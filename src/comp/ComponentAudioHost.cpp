// What the audio part is to the host: the parameter list, edit gestures and display updates.

#include "fxf/comp/ComponentAudioBase.h"

#include "ab/instrument/InterfaceBase.h"
#include "ab/instrument/ParameterInfo.h"
#include "gp/text/Text.h"

#include <algorithm>

namespace QV::FXF::COMP {

namespace {

AB::ParameterInfo infoOf(const ParameterBase& parameter) {
    AB::ParameterInfo info{.name = std::string(parameter.name()),
                           .automatable = true,
                           .supplied = true,
                           .floatValued = parameter.isFloat(),
                           .defaultValue = parameter.getDefaultNormalized()};
    // A switch takes its steps from here even if it also exposes steps; a parameter that is
    // neither keeps the default step fields.
    if (parameter.description().isSwitch) {
        info.valueType = AB::ParameterValueType::Switch;
        info.steps = AB::ParameterInfo::switchSteps;
        info.stepMark = 1;
    } else if (parameter.description().exposeSteps) {
        info.steps = parameter.numValues();
    }
    return info;
}

} // namespace

ParameterBase* ComponentAudioBase::parameterByHostIndex(int index) const {
    // The host's indices end at hostParameterCount_, even if more parameters exist. An index
    // outside, or one with no parameter behind it, gives null.
    if (index < 0 || index >= hostParameterCount_) return nullptr;
    const auto position = hostList_.positionAt(static_cast<std::size_t>(index));
    return position ? parameters_[*position].get() : nullptr;
}

int ComponentAudioBase::hostIndexOf(const ParameterBase& parameter) const {
    // Finds the parameter by address, because its offset in the list is the position that
    // hostList_ works with. A foreign, hidden or surplus parameter gets noHostIndex.
    const auto found = std::ranges::find(parameters_, &parameter, [](const auto& owned) { return owned.get(); });
    if (found == parameters_.end()) return ParameterBase::noHostIndex;
    const auto index = hostList_.hostIndexAt(static_cast<std::size_t>(found - parameters_.begin()));
    return index && *index < hostParameterCount_ ? *index : ParameterBase::noHostIndex;
}

void ComponentAudioBase::getParameterInfo(int index, AB::ParameterInfo& info) const {
    const ParameterBase* parameter = parameterByHostIndex(index);
    if (!parameter) return;
    // The caller passes its name limit in the same structure that is overwritten next, so the
    // limit is saved and put back. A limit of 0 or less leaves the name whole, and an unknown
    // index leaves the structure untouched.
    const std::int32_t nameLength = info.nameLength;
    info = infoOf(*parameter);
    info.nameLength = nameLength;
    if (nameLength > 0) info.name = GP::leftUtf8(parameter->name(), static_cast<std::size_t>(nameLength));
}

void ComponentAudioBase::showToHost(HostParameterList::Set shown, HostParameterList::Set group) {
    // Only a real change of the list is worth a display update.
    if (hostList_.show(shown, group)) requestHostUpdate();
}

bool ComponentAudioBase::beginEdit(const ParameterBase& parameter) {
    // A first gesture creates its entry with depth 0. Gestures nest: after two begins and two
    // ends, the host has seen one of each.
    Gesture& gesture = gestures_[&parameter];
    if (gesture.depth++ == 0) {
        // Looked up once per gesture and kept, so that the end reaches the index that got the
        // begin, even if the list shown to the host changes in between.
        gesture.hostIndex = hostIndexOf(parameter);
        if (gesture.hostIndex != ParameterBase::noHostIndex)
            host_.beginEdit(gesture.hostIndex, AB::ParameterSource::Editor);
    }
    return gesture.hostIndex != ParameterBase::noHostIndex;
}

bool ComponentAudioBase::endEdit(const ParameterBase& parameter) {
    Gesture& gesture = gestures_[&parameter];
    // An end without a begin is ignored, which keeps the depth from going below 0.
    if (gesture.depth == 0) return false;
    const bool hostKnows = gesture.hostIndex != ParameterBase::noHostIndex;
    // The depth is lowered before hostKnows is tested. The other way round, a hidden parameter's
    // depth would never return to 0, and its next gesture would keep an outdated index.
    if (--gesture.depth == 0 && hostKnows) host_.endEdit(gesture.hostIndex, AB::ParameterSource::Editor);
    return hostKnows;
}

bool ComponentAudioBase::parameterValueChanged(const ParameterBase& parameter) {
    const int index = hostIndexOf(parameter);
    // Nothing is reported before init has finished or once release has begun, nor for a parameter
    // that the host can't see; false tells the caller so.
    if (!initialized_ || index == ParameterBase::noHostIndex) return false;
    host_.parameterChanged(index, parameter.getNormalizedValue(), AB::ParameterSource::Editor);
    return true;
}

void ComponentAudioBase::requestHostUpdate() {
    // While parameters are being created the host isn't asked to refresh a list that is still
    // growing.
    if (initialized_) host_.updateDisplay();
}

} // namespace QV::FXF::COMP
