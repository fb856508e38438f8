#include "sound/items/presets/AutomationParameters.h"

namespace QV::SOUND {
namespace {

constexpr std::uint32_t entryVersion = 1;

} // namespace

Result AutomationParameters::writePayload(GP::Stream& stream, WriteContext&) {
    writeCount(stream, parameters.size());
    for (const AutomationParameter& parameter : parameters) {
        stream.writeUInt32(entryVersion);
        stream.writeUtf16String(parameter.firstText);
        stream.writeUtf16String(parameter.secondText);
        stream.writeFloat(parameter.firstValue);
        stream.writeFloat(parameter.secondValue);
        stream.writeFloat(parameter.thirdValue);
    }
    return Result::Success;
}

Result AutomationParameters::readPayload(const Payload& payload) {
    GP::Stream& stream = payload.stream;
    parameters.clear();
    for (std::uint32_t count = stream.readUInt32(); count > 0; --count) {
        if (stream.readUInt32() != entryVersion) return Result::Failed;
        parameters.push_back({.firstText = stream.readUtf16String(),
                              .secondText = stream.readUtf16String(),
                              .firstValue = stream.readFloat(),
                              .secondValue = stream.readFloat(),
                              .thirdValue = stream.readFloat()});
    }
    return Result::Success;
}

} // namespace QV::SOUND
