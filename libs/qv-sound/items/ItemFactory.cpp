#include "sound/items/ItemFactory.h"

#include "sound/items/GenericItem.h"

#include <atomic>

namespace QV::SOUND {
namespace {

std::atomic<const ItemFactory*> currentFactory = nullptr;

} // namespace

std::unique_ptr<Item> ItemFactory::create(ItemType type) const {
    return type == TypeId::Item ? std::make_unique<Item>() : nullptr;
}

std::unique_ptr<Item> ItemFactory::createGeneric(FrameChain chain) const {
    return std::make_unique<GenericItem<Item>>(std::move(chain));
}

const ItemFactory* currentItemFactory() {
    return currentFactory;
}

void setItemFactory(const ItemFactory* factory) {
    currentFactory = factory;
}

std::unique_ptr<Item> createItem(ItemType type) {
    const ItemFactory* factory = currentItemFactory();
    return factory ? factory->create(type) : nullptr;
}

} // namespace QV::SOUND
