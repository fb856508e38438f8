#pragma once

#include "sound/items/ItemClass.h"

namespace QV::SOUND {

/// Sorts samples, pictures and other binary chunks into three group children.
class Resources : public ItemClass<Resources, Item, TypeId::Resources> {
public:
    static constexpr const char* className = "Resources";
    static constexpr std::uint32_t groupSamples = 100;
    static constexpr std::uint32_t groupPictures = 101;
    static constexpr std::uint32_t groupBinaries = 102;

    Resources();

    bool addChild(std::unique_ptr<Item>&& child) override;

    /// A missing group counts as empty.
    void getProperties(PropertyList& properties) const override;

private:
    friend ItemClass;
};

} // namespace QV::SOUND
