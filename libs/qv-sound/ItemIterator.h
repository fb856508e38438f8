#pragma once

#include "sound/Handles.h"
#include "sound/items/Item.h"

#include <cstdint>
#include <queue>

namespace QV::SOUND {

/// Walks the items below a root breadth first, and stops at each that a `Handle` can hold. It does not enter the
/// stored roots of subtrees. The tree must not change meanwhile.
///
///     for (ItemIterator<HPreset> presets(repository.root()); presets.current().isValid(); presets.next())
template <class Handle>
class ItemIterator : public ItemAccessor {
public:
    explicit ItemIterator(const HItem& root, std::uint32_t depthLimit = unlimitedDepth) : depthLimit_(depthLimit) {
        queueChildren({itemOf(root), 0});
        next();
    }

    /// Not valid at the end.
    Handle current() const { return current_; }

    void next() {
        current_ = Handle();
        for (; !queue_.empty() && !current_.isValid(); queue_.pop()) {
            queueChildren(queue_.front());
            current_ = Handle(HItem(queue_.front().item));
        }
    }

private:
    struct Entry {
        Item* item;
        std::uint32_t depth;
    };

    void queueChildren(Entry parent) {
        if (!parent.item || parent.depth >= depthLimit_) return;
        for (const Container::Entry& child : parent.item->children())
            queue_.push({child.item.get(), parent.depth + 1});
    }

    std::uint32_t depthLimit_;
    std::queue<Entry> queue_;
    Handle current_;
};

} // namespace QV::SOUND
