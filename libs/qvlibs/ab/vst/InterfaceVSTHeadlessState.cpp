/*
 * Answers the host's requests about parameters, programs, state chunks and pins by passing them to
 * the instrument and putting its answers in the form that the host takes. The instrument may be
 * absent at any call, so the calls then do nothing or fall back to zero, an empty text or false.
 * Parameter writes carry a source chosen by the calling thread, and saved state is copied before
 * the host sees its address.
 */
#include "ab/vst/InterfaceVSTHeadless.h"

#include "ab/vst/PinProperties.h"
#include "ab/vst/StateStreams.h"
#include "platform/vst2/Text.h"

namespace QV::AB {

using namespace PLATFORM::VST2;

namespace {

constexpr std::int32_t parameterNameLength = 16;

// A count below `switchSteps` gives float steps of a thousandth, with the small and large ones ten
// times finer and coarser, and leaves the integer fields as the caller had them. A switch runs
// from 0 to 1; a higher count is itself the maximum, so 12 gives 0 to 12.
void describeSteps(std::int32_t steps, ParameterProperties& properties) {
    using Flag = ParameterProperties;
    if (steps < ParameterInfo::switchSteps) {
        properties.flags = Flag::hasFloatSteps;
        properties.step = 0.001f;
        properties.smallStep = 0.0001f;
        properties.largeStep = 0.01f;
        return;
    }
    const bool isSwitch = steps == ParameterInfo::switchSteps;
    properties.flags = Flag::hasIntegerSteps | (isSwitch ? Flag::isSwitch | Flag::hasIntegerRange : 0);
    properties.integerMinimum = 0;
    properties.integerMaximum = isSwitch ? 1 : steps;
    properties.integerStep = properties.largeIntegerStep = 1;
}

} // namespace

// At once, on the host's thread, whether blocks follow or not, so that the host reads back what it wrote. A change that
// comes during a block reaches the DSP object at the block's next control tick.
void InterfaceVSTHeadless::setParameter(std::int32_t index, float value) {
    if (wantsEvents(EventMask::parameters) && instrument())
        instrument()->setParameter(index, value, sourceOfHostWrite());
}

ParameterSource InterfaceVSTHeadless::sourceOfHostWrite() const {
    // `mayWait()` is also false for a thread that nobody has identified, so a doubtful caller
    // counts as an audio thread.
    return router_.mayWait() ? ParameterSource::Host : ParameterSource::AudioThread;
}

float InterfaceVSTHeadless::getParameter(std::int32_t index) {
    return instrument() ? instrument()->getParameter(index) : 0;
}

ParameterInfo InterfaceVSTHeadless::parameterInfo(std::int32_t index, std::int32_t nameLength) {
    ParameterInfo info{.nameLength = nameLength};
    if (instrument()) instrument()->getParameterInfo(index, info);
    return info;
}

std::string InterfaceVSTHeadless::getParameterName(std::int32_t index) {
    return parameterInfo(index, parameterNameLength).name;
}

std::string InterfaceVSTHeadless::getParameterLabel(std::int32_t index) {
    return parameterInfo(index, 0).label;
}

std::string InterfaceVSTHeadless::getParameterDisplay(std::int32_t index) {
    return instrument() ? instrument()->getParameterDisplay(index, getParameter(index)).value_or("") : "";
}

bool InterfaceVSTHeadless::string2parameter(std::int32_t index, std::string_view text) {
    // Text that the instrument cannot turn into a value leaves the parameter as it was and gives
    // false.
    const auto value = instrument() ? instrument()->parameterValueFromText(index, text) : std::nullopt;
    if (value && instrument()) instrument()->setParameter(index, *value, sourceOfHostWrite());
    return value.has_value();
}

bool InterfaceVSTHeadless::getParameterProperties(std::int32_t index, ParameterProperties& properties) {
    if (!instrument()) return false;
    // One byte is kept for the terminator, so a field of 8 bytes asks for a name of 7 characters.
    // The name is asked for once per field, so that the instrument can fit it to each length.
    const auto lengthFor = [](std::span<char> room) { return static_cast<std::int32_t>(room.size()) - 1; };
    const ParameterInfo info = parameterInfo(index, lengthFor(properties.label));
    copyText(info.name, properties.label);
    copyText(parameterInfo(index, lengthFor(properties.shortLabel)).name, properties.shortLabel);
    describeSteps(info.steps, properties);
    return true;
}

std::int32_t InterfaceVSTHeadless::getProgram() {
    return currentProgram_ = instrument() ? instrument()->getProgram() : 0;
}

void InterfaceVSTHeadless::setProgram(std::int32_t index) {
    if (instrument()) instrument()->setProgram(index);
    // Reads the program back, so that `currentProgram_` holds what the instrument reports and not
    // merely the index that was asked for.
    getProgram();
}

std::string InterfaceVSTHeadless::getProgramName() {
    return getProgramNameIndexed(IInstrument::currentProgram).value_or("");
}

void InterfaceVSTHeadless::setProgramName(std::string_view name) {
    if (instrument()) instrument()->setProgramName(IInstrument::currentProgram, name);
}

std::optional<std::string> InterfaceVSTHeadless::getProgramNameIndexed(std::int32_t index) {
    if (!instrument()) return std::nullopt;
    return instrument()->getProgramName(index);
}

std::span<const std::uint8_t> InterfaceVSTHeadless::getChunk(bool isPreset) {
    GP::MemoryStream state;
    if (!instrument() || !instrument()->saveState(openForSaving(state), isPreset)) return {};
    // `state` ends with this call, so the host gets a copy that lasts until the same thread asks
    // for a chunk again.
    return chunkCopies_.keep(state);
}

std::size_t InterfaceVSTHeadless::setChunk(std::span<const std::uint8_t> chunk, bool isPreset) {
    // Read where they are: hosts pass the bytes of a copy straight back.
    GP::MemoryStream state;
    if (!instrument() || !instrument()->loadState(openForLoading(state, chunk), isPreset)) return 0;
    return state.storage().written().size();
}

bool InterfaceVSTHeadless::getInputProperties(std::int32_t pin, PinProperties& properties) {
    return instrument() && describeInputPin(*this, pin, properties);
}

bool InterfaceVSTHeadless::getOutputProperties(std::int32_t pin, PinProperties& properties) {
    return instrument() && describeOutputPin(*this, pin, properties);
}

} // namespace QV::AB
