#pragma once

#include "sound/io/ItemHeader.h"
#include "sound/io/ItemStreamObservers.h"

#include <cstdint>
#include <map>
#include <set>

namespace QV::SOUND {

/// Which items are loaded at once. The others become placeholders, to be loaded with `Repository::loadItem`.
enum class FilterMode : std::uint32_t { All = 0, AllButListed = 1, OnlyListed = 2 };

/// Where the frames of a placeholder lie.
struct DeferredItem {
    std::uint64_t framesPosition = 0;
    std::uint64_t skipLength = 0; ///< the outermost frame without its header
    ItemHeader header;
    std::uint32_t depth = 0;
};

using DeferredItems = std::map<const Item*, DeferredItem>;

/// The state of one read, or of a series of loads from the same bytes.
/// Neither the filter nor the depth limit applies inside a subtree's stored root, which is always read whole.
struct ReadContext : StreamContext {
    FilterMode filterMode = FilterMode::All;
    std::set<ItemType> filterTypes;
    std::uint32_t depthLimit = unlimitedDepth; ///< the children of an item at this depth are skipped
    const ItemHeader* currentHeader = nullptr; ///< of the item being read
    DeferredItems deferredItems;

    /// Each level of packing can multiply a size by 255, so a tiny file could exhaust the memory. All the packed
    /// subtrees that lie inside packed subtrees may together expand to this much.
    static constexpr std::uint64_t maxNestedExpansion = 256 * 1024 * 1024;
    std::uint64_t nestedExpansionLeft = maxNestedExpansion;
    bool insidePackedSubtree = false;

    bool accepts(const Item& item) const;

    /// Drops the records of an item that is about to be deleted, and of all below it.
    void forget(const Item& item);
};

} // namespace QV::SOUND
