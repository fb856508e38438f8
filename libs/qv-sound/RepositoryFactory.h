#pragma once

#include "sound/items/ItemFactory.h"

namespace QV::SOUND {

/// Knows every item class of the format.
class RepositoryFactory : public ItemFactory {
public:
    static const RepositoryFactory& instance();

    std::unique_ptr<Item> create(ItemType type) const override;
    std::unique_ptr<Item> createGeneric(FrameChain chain) const override;
};

} // namespace QV::SOUND
