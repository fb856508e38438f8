/*
 * Applies the read filter and drops the deferred records of a whole subtree.
 */
#include "sound/io/ReadContext.h"

#include "sound/items/Item.h"

#include <algorithm>

namespace QV::SOUND {

bool ReadContext::accepts(const Item& item) const {
    // Matching by `isA` lets a listed base type cover its derived classes. `All` accepts whatever
    // the list holds.
    const bool listed = std::ranges::any_of(filterTypes, [&](ItemType type) { return item.isA(type); });
    if (filterMode == FilterMode::OnlyListed) return listed;
    return filterMode != FilterMode::AllButListed || !listed;
}

void ReadContext::forget(const Item& item) {
    if (deferredItems.empty()) return;
    deferredItems.erase(&item);
    for (const Container::Entry& child : item.children())
        forget(*child.item);
}

} // namespace QV::SOUND
