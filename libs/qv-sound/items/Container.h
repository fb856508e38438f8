#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace QV::SOUND {

class Item;

/// Owns the children of one item. Keys are unique; the order is that of insertion, whatever the keys are.
class Container {
public:
    struct Entry {
        std::uint32_t key;
        std::unique_ptr<Item> item;
    };

    Container();
    ~Container();

    /// Takes the item, unless it is null or the key is in use: then it stays with the caller.
    bool add(std::uint32_t key, std::unique_ptr<Item>&& item);

    /// Hands a child back; null for a stranger.
    std::unique_ptr<Item> remove(const Item* item);
    /// Puts the item under the key and in the place of a child, and hands that child back. Null for a stranger or a
    /// null item, which then stays with the caller.
    std::unique_ptr<Item> replace(const Item* held, std::unique_ptr<Item>&& item);
    std::vector<Entry> removeAll();
    void clear();

    Item* find(std::uint32_t key) const;
    Item* at(std::size_t index) const { return index < size() ? entries_[index].item.get() : nullptr; }
    std::size_t size() const { return entries_.size(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::map<std::uint32_t, Item*> byKey_;
};

} // namespace QV::SOUND
