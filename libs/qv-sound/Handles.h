#pragma once

namespace QV::SOUND {

class Item;

/// Names an item without owning it. A handle ends with its item, so also when its repository is read into.
class ItemHandle {
public:
    virtual ~ItemHandle() = default;
    ItemHandle(const ItemHandle&) = default;
    ItemHandle& operator=(const ItemHandle&) = default;

    bool isValid() const { return item_ != nullptr; }
    bool operator==(const ItemHandle& other) const { return item_ == other.item_; }

protected:
    explicit ItemHandle(Item* item) : item_(item) {}

private:
    friend class ItemAccessor;

    Item* item_;
};

/// Base of the classes that take the item out of a handle to work on the tree.
class ItemAccessor {
public:
    virtual ~ItemAccessor() = default;

    /// Null for an empty handle.
    static Item* itemOf(const ItemHandle& handle) { return handle.item_; }
};

/// A handle to any item.
class HItem : public ItemHandle {
public:
    explicit HItem(Item* item = nullptr) : ItemHandle(item) {}
};

/// A handle to a preset.
class HPreset : public HItem {
public:
    /// For an item known to be a preset.
    explicit HPreset(Item* preset = nullptr) : HItem(preset) {}

    /// Empty unless the item really is a preset.
    explicit HPreset(const HItem& item);
};

} // namespace QV::SOUND
