#pragma once

#include "sound/io/FrameHeader.h"
#include "sound/items/Item.h"

#include <memory>

namespace QV::SOUND {

/// Makes items by type. This one knows only the plain `Item`; see `RepositoryFactory`. Any thread.
class ItemFactory {
public:
    virtual ~ItemFactory() = default;

    /// Null for an unknown type.
    virtual std::unique_ptr<Item> create(ItemType type) const;

    /// A `GenericItem` for a stored item of an unknown type.
    virtual std::unique_ptr<Item> createGeneric(FrameChain chain) const;
};

/// The factory behind every item that the library creates. Null until one is set, and not owned.
const ItemFactory* currentItemFactory();
void setItemFactory(const ItemFactory* factory);

/// A new item from the current factory; null when there is none or it does not know the type.
std::unique_ptr<Item> createItem(ItemType type);

/// For the items that their owner cannot do without: made directly when the current factory gives no `T`.
template <class T>
std::unique_ptr<T> createRequiredItem() {
    std::unique_ptr<Item> item = createItem(T::classTypeId);
    if (!dynamic_cast<T*>(item.get())) return std::make_unique<T>();
    return std::unique_ptr<T>(static_cast<T*>(item.release()));
}

} // namespace QV::SOUND
