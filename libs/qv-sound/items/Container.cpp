/*
 * Keeps children in a vector, which owns them and gives their order, and in a map of plain
 * pointers for lookup by key. Every change must update both, or `find` would return a deleted
 * item.
 */
#include "sound/items/Container.h"

#include "sound/items/Item.h"

#include <algorithm>
#include <utility>

namespace QV::SOUND {

Container::Container() = default;
Container::~Container() = default;

bool Container::add(std::uint32_t key, std::unique_ptr<Item>&& item) {
    // A refused item has not been moved from, so the caller still owns it.
    if (!item || !byKey_.try_emplace(key, item.get()).second) return false;
    entries_.push_back({key, std::move(item)});
    return true;
}

std::unique_ptr<Item> Container::remove(const Item* item) {
    const auto entry = std::ranges::find_if(entries_, [&](const Entry& held) { return held.item.get() == item; });
    if (entry == entries_.end()) return nullptr;
    // Moved out first, since erasing the entry would delete the item.
    std::unique_ptr<Item> removed = std::move(entry->item);
    byKey_.erase(entry->key);
    entries_.erase(entry);
    return removed;
}

std::unique_ptr<Item> Container::replace(const Item* held, std::unique_ptr<Item>&& item) {
    const auto entry = std::ranges::find_if(entries_, [&](const Entry& child) { return child.item.get() == held; });
    if (!item || entry == entries_.end()) return nullptr;
    // The pointer must be taken before the next line moves the item away.
    byKey_[entry->key] = item.get();
    return std::exchange(entry->item, std::move(item));
}

std::vector<Container::Entry> Container::removeAll() {
    byKey_.clear();
    return std::exchange(entries_, {});
}

void Container::clear() {
    // The discarded result deletes the items, when both members are already empty.
    removeAll();
}

Item* Container::find(std::uint32_t key) const {
    const auto found = byKey_.find(key);
    return found != byKey_.end() ? found->second : nullptr;
}

} // namespace QV::SOUND
