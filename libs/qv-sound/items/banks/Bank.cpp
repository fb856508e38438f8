#include "sound/items/banks/Bank.h"

#include "sound/PropertyList.h"
#include "sound/items/banks/PresetContainer.h"

namespace QV::SOUND {
namespace {

constexpr const char* nameKey = "bankname";

} // namespace

Bank::Bank() {
    attach(presetsKey, createItem(TypeId::PresetContainer));
}

bool Bank::addChild(std::unique_ptr<Item>&& child) {
    auto* presets = childWithKey<PresetContainer>(presetsKey);
    return presets && presets->addChild(std::move(child));
}

Preset* Bank::addPreset() {
    auto* presets = childWithKey<PresetContainer>(presetsKey);
    return presets ? presets->addPreset() : nullptr;
}

void Bank::getProperties(PropertyList& properties) const {
    if (!isPlaceholder()) properties.add(nameKey, name);
}

void Bank::setProperties(const PropertyList& properties) {
    properties.getText(nameKey, name);
}

Result Bank::writePayload(GP::Stream& stream, WriteContext&) {
    stream.writeUtf16String(name);
    return Result::Success;
}

Result Bank::readPayload(const Payload& payload) {
    name = payload.stream.readUtf16String();
    return Result::Success;
}

} // namespace QV::SOUND
