#pragma once

#include "sound/items/ItemFactory.h"
#include "sound/items/presets/Preset.h"

namespace QV::SOUND {

/// Holds presets, and nothing else.
class PresetContainer : public ItemClass<PresetContainer, Item, TypeId::PresetContainer> {
public:
    static constexpr const char* className = "PresetContainer";
    static constexpr std::uint32_t firstPresetKey = 100;

    bool addChild(std::unique_ptr<Item>&& child) override {
        return attachNext(firstPresetKey, TypeId::Preset, std::move(child));
    }

    std::uint32_t presetCount() const { return childCount(); }

    /// Null when the current factory makes no presets.
    Preset* addPreset() { return addCreated<Preset>(createItem(TypeId::Preset)); }

private:
    friend ItemClass;
};

} // namespace QV::SOUND
