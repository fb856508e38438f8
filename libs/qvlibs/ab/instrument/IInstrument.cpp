/*
 * Supplies the default answers of an instrument: pin names, parameter descriptions, and conversion
 * between normalised values, plain values and text. The conversions take their range from the
 * virtual getParameterInfo(), so a subclass that overrides it changes display and parsing too.
 */
#include "ab/instrument/IInstrument.h"

#include "ab/instrument/InterfaceBase.h"
#include "gp/text/NumberParsing.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <string>

namespace QV::AB {
namespace {

// Atomic, so instruments may be made and destroyed on different threads.
std::atomic<std::uint64_t> liveInstruments = 0;

/// The less room there is, the less of `direction` stands before the number, which is always whole.
void describePin(std::string_view direction, std::uint32_t channelCount, std::int32_t pin, PinInfo& info) {
    // Any count other than one gives stereo, including the zero that callers pass once the owner
    // is gone.
    info.layoutCode = channelCount == 1 ? ChannelLayout::Mono : ChannelLayout::Stereo;
    if (info.maxNameLength <= 0) return;
    // Widened first, so that adding one cannot overflow at the largest pin.
    const std::string number = std::to_string(std::int64_t{pin} + 1);
    const auto room = static_cast<std::size_t>(info.maxNameLength);
    if (direction.size() + 1 + number.size() <= room) {
        info.name = fmt::format("{} {}", direction, number);
    } else {
        // For "Out", pin 11 and room for 4, the number "12" leaves two characters, which gives
        // "Ou12".
        info.name = fmt::format("{}{}", direction.substr(0, room - std::min(room, number.size())), number);
    }
}

} // namespace

IInstrument::IInstrument(InterfaceBase& owner, std::int32_t parameterCount)
    : owner_(&owner), parameterCount_(parameterCount) {
    ++liveInstruments;
}

IInstrument::~IInstrument() {
    --liveInstruments;
}

std::uint64_t IInstrument::instanceCount() {
    return liveInstruments;
}

bool IInstrument::getInputPinInfo(std::int32_t pin, PinInfo& info) {
    describePin("In", owner_ ? owner_->numInputs() : 0, pin, info);
    return true;
}

bool IInstrument::getOutputPinInfo(std::int32_t pin, PinInfo& info) {
    describePin("Out", owner_ ? owner_->numOutputs() : 0, pin, info);
    return true;
}

std::string IInstrument::getParameterName(std::int32_t index, std::int32_t /*maxLength*/) {
    return fmt::format("Param {}", std::int64_t{index} + 1);
}

void IInstrument::getParameterInfo(std::int32_t index, ParameterInfo& info) {
    // A length of zero means that the caller wants no name, and the name is left as it was.
    if (info.nameLength != 0) info.name = getParameterName(index, info.nameLength);
    info.label.clear();
    info.automatable = true;
    // With this range, plain and normalised values are the same.
    info.minimum = 0;
    info.maximum = 1;
    info.defaultValue = 0.5f;
    info.steps = 0;
    info.flags = 0;
}

std::optional<std::string> IInstrument::getParameterDisplay(std::int32_t index, float value) {
    return fmt::format("{:f}", normalizedToPlain(index, value));
}

std::optional<float> IInstrument::parameterValueFromText(std::int32_t index, std::string_view text) {
    const auto plain = GP::parseFloatValue(text);
    // Anything after the number would be a unit, which a plain value is not in.
    const auto isBlank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    // "0.5 " passes, while "0.5 dB" is refused.
    if (!plain.ok() || !std::ranges::all_of(text.substr(static_cast<std::size_t>(plain.end)), isBlank))
        return std::nullopt;
    return plainToNormalized(index, plain.value);
}

float IInstrument::normalizedToPlain(std::int32_t index, float value) {
    ParameterInfo info;
    getParameterInfo(index, info);
    // From -60 to 12, a value of 0.5 gives -24. The value is not clamped here, unlike in the
    // opposite direction.
    return (info.maximum - info.minimum) * value + info.minimum;
}

float IInstrument::plainToNormalized(std::int32_t index, float value) {
    ParameterInfo info;
    getParameterInfo(index, info);
    // An empty range would divide by zero.
    if (info.maximum == info.minimum) return 0;
    return std::clamp((value - info.minimum) / (info.maximum - info.minimum), 0.0f, 1.0f);
}

} // namespace QV::AB
