/*
 * Translates the host's parameter calls, which name a parameter by index, into calls on the
 * component's parameter objects. All but getParameterInfo look the object up through
 * hostParameter, and an index without one gives an empty name, a zero, no text or no change
 * instead of an error.
 */
#include "fxf/app/AudioClass.h"

#include "gp/text/Text.h"

namespace QV::FXF::APP {

COMP::ParameterBase* AudioClass::hostParameter(std::int32_t index) const {
    return component_->audio() ? component_->audio()->parameterByHostIndex(index) : nullptr;
}

std::string AudioClass::getParameterName(std::int32_t index, std::int32_t maxLength) {
    const auto* parameter = hostParameter(index);
    if (!parameter || maxLength < 0) return {};
    // A negative length has to be turned away above, because this cast would make it a huge one.
    return std::string(GP::leftUtf8(parameter->name(), static_cast<std::size_t>(maxLength)));
}

void AudioClass::getParameterInfo(std::int32_t index, AB::ParameterInfo& info) {
    if (component_->audio()) component_->audio()->getParameterInfo(index, info);
}

float AudioClass::getParameter(std::int32_t index) {
    const auto* parameter = hostParameter(index);
    return parameter ? parameter->getNormalizedValue() : 0;
}

void AudioClass::setParameter(std::int32_t index, float value, AB::ParameterSource source) {
    // Any source other than the audio thread counts as the host. applyEventsDueAt passes
    // AudioThread for the changes that arrive with a block.
    const auto from =
        source == AB::ParameterSource::AudioThread ? COMP::ChangeSource::AudioThread : COMP::ChangeSource::Host;
    if (auto* parameter = hostParameter(index)) parameter->setNormalizedValue(value, from);
}

std::optional<std::string> AudioClass::getParameterDisplay(std::int32_t index, float value) {
    const auto* parameter = hostParameter(index);
    if (!parameter || !parameter->description().formatter) return std::nullopt;
    return parameter->displayText(value);
}

std::optional<float> AudioClass::parameterValueFromText(std::int32_t index, std::string_view text) {
    const auto* parameter = hostParameter(index);
    if (!parameter) return std::nullopt;
    // Hosts have long given a number alone for a value from 0 to 1.
    if (const auto value = parameter->valueFromText(text)) return value;
    // Reached only with text that the parameter itself cannot read.
    return IInstrument::parameterValueFromText(index, text);
}

} // namespace QV::FXF::APP
