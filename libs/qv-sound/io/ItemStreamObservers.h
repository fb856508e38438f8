#pragma once

#include <cstdint>

namespace QV::GP {
class Stream;
}

namespace QV::SOUND {

class Item;

/// Follows a read or a write item by item.
class ItemStreamListener {
public:
    virtual ~ItemStreamListener() = default;

    virtual void itemBegin(const Item&) {}
    virtual void childrenBegin(const Item&) {}
    virtual void childrenEnd(const Item&) {}
    virtual void itemEnd(const Item&) {}
};

/// A listener that can also move the data of binary chunks itself, so that they need not be held in memory.
class ItemStreamDelegate : public ItemStreamListener {
public:
    virtual bool handlesChunkData() const { return false; }
    virtual bool readChunkData(GP::Stream&, std::uint64_t /*size*/) { return false; }
    virtual bool writeChunkData(GP::Stream&) { return false; }
};

/// What reads and writes have in common: the observers, which are optional and not owned, and the nesting level.
struct StreamContext {
    ItemStreamDelegate* delegate = nullptr;
    ItemStreamListener* listener = nullptr;
    std::uint32_t depth = 0; ///< 1 inside the first item

    void notify(void (ItemStreamListener::*event)(const Item&), const Item& item) const {
        if (delegate) (delegate->*event)(item);
        if (listener) (listener->*event)(item);
    }

    bool delegatesChunkData() const { return delegate && delegate->handlesChunkData(); }
};

} // namespace QV::SOUND
