#pragma once

#include "sound/ItemType.h"
#include "sound/Result.h"
#include "sound/Uuid.h"
#include "sound/items/Container.h"

#include <array>
#include <cstdint>
#include <memory>

namespace QV::SOUND {

class PropertyList;
struct ReadContext;
struct WriteContext;

/// A node of a sound container's tree, which owns its children. One tree is used by one thread at a time.
/// Item classes derive through `ItemClass`.
class Item {
public:
    static constexpr TypeId classTypeId = TypeId::Item;
    static constexpr const char* className = "Item";
    static constexpr std::uint32_t noKey = 0xFFFFFFFF;

    /// The types of the frames that the class reads and writes, its own first and then those nested in it.
    static constexpr std::array classChain{classTypeId};

    Item();

    /// Copies the whole tree below, with fresh ids. The copy points at the source's parent, which does not hold it.
    Item(const Item& other);
    Item& operator=(const Item&) = delete;
    virtual ~Item();

    virtual Domain domain() const { return Domain::Sound; }
    virtual TypeId typeId() const { return classTypeId; }
    virtual const char* typeName() const { return className; }

    /// Whether the item is of that class or derived from it, according to the stored data. Not a licence to cast:
    /// a `GenericItem` answers for classes that it only stands in for.
    virtual bool isA(ItemType type) const { return type == classTypeId; }

    virtual std::unique_ptr<Item> clone() const { return std::make_unique<Item>(*this); }

    /// Appends the item's fields as named texts.
    virtual void getProperties(PropertyList&) const {}
    virtual void setProperties(const PropertyList&) {}

    /// Attaches a child by the rule of the class. A refused child is not moved from.
    virtual bool addChild(std::unique_ptr<Item>&& child);

    /// Attaches a child under a given key, whatever its class. A refused child is not moved from.
    bool attach(std::uint32_t key, std::unique_ptr<Item>&& child);
    std::unique_ptr<Item> detach(const Item* child);
    /// Puts an item in a child's place, under its key, and hands that child back. A stranger is not replaced, and
    /// the item then stays with the caller.
    std::unique_ptr<Item> replace(const Item* child, std::unique_ptr<Item>&& item);
    void clearChildren() { children_.clear(); }

    /// Moves the children, under their keys, up to the first whose key the target has in use. True when all moved.
    bool moveChildrenTo(Item& target);

    const Container& children() const { return children_; }
    std::uint32_t childCount() const { return static_cast<std::uint32_t>(children_.size()); }
    Item* childAt(std::uint32_t index) const { return children_.at(index); }

    /// Null unless there is such a child and it really is a `T`.
    template <class T = Item>
    T* childWithKey(std::uint32_t key) const {
        return dynamic_cast<T*>(children_.find(key));
    }

    /// `noKey` for a stranger.
    std::uint32_t childKey(const Item* child) const;

    /// `noKey` when every key from `start` on is in use.
    std::uint32_t firstFreeKey(std::uint32_t start) const;

    Item* parent() const { return parent_; }
    const Uuid& id() const { return id_; }
    void setId(const Uuid& id) { id_ = id; }

    /// A placeholder's frames were skipped by the reader: its fields still hold the values of a new item.
    bool isPlaceholder() const { return placeholder_; }
    void setPlaceholder(bool placeholder) { placeholder_ = placeholder; }

    virtual Result writeFrames(GP::Stream& stream, WriteContext& context);
    virtual Result readFrames(GP::Stream& stream, ReadContext& context);

    /// Called around the item's record and around its children block; they notify the context's observers.
    virtual void onWriteBegin(GP::Stream& stream, WriteContext& context);
    virtual void onWriteEnd(GP::Stream& stream, WriteContext& context);
    virtual void onReadBegin(GP::Stream& stream, ReadContext& context);
    virtual void onReadEnd(GP::Stream& stream, ReadContext& context);
    virtual void onWriteChildrenBegin(GP::Stream& stream, WriteContext& context);
    virtual void onWriteChildrenEnd(GP::Stream& stream, WriteContext& context);
    virtual void onReadChildrenBegin(GP::Stream& stream, ReadContext& context);
    virtual void onReadChildrenEnd(GP::Stream& stream, ReadContext& context);

protected:
    /// Attaches a child of the required class under the first free key from `firstKey` on.
    bool attachNext(std::uint32_t firstKey, ItemType required, std::unique_ptr<Item>&& child);

    /// Adds a new child from the current factory with `addChild`; null unless that gives a `T` and it is accepted.
    template <class T>
    T* addCreated(std::unique_ptr<Item> child) {
        T* const created = dynamic_cast<T*>(child.get());
        return created && addChild(std::move(child)) ? created : nullptr;
    }

private:
    Item* parent_ = nullptr;
    Container children_;
    bool placeholder_ = false;
    Uuid id_ = Uuid::generate();
};

} // namespace QV::SOUND
