#pragma once

#include "sound/items/ItemClass.h"

#include <string>

namespace QV::SOUND {

class Preset;

/// A named set of presets, which it keeps in a `PresetContainer` child.
class Bank : public ItemClass<Bank, Item, TypeId::Bank> {
public:
    static constexpr const char* className = "Bank";
    static constexpr std::uint32_t presetsKey = 0;

    std::string name;

    Bank();

    /// These two go to the preset container, and fail when there is none.
    bool addChild(std::unique_ptr<Item>&& child) override;
    Preset* addPreset();

    void getProperties(PropertyList& properties) const override;
    void setProperties(const PropertyList& properties) override;

private:
    friend ItemClass;

    Result writePayload(GP::Stream& stream, WriteContext& context);
    Result readPayload(const Payload& payload);
};

} // namespace QV::SOUND
