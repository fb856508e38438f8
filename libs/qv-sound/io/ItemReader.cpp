/*
 * Rebuilds a tree of items by mutual recursion: a record is a header, the item's frames and a
 * children block, whose entries hold records again. Frames of items that the filter rejects are
 * passed over, and their positions go into the context's deferred items, from which a later load
 * reads them. Those entries are keyed by item address, so an item must be forgotten before it is
 * deleted.
 */
#include "sound/io/ItemReader.h"

#include "gp/values/ScopedValue.h"
#include "sound/io/HookPair.h"
#include "sound/items/Item.h"
#include "sound/items/ItemFactory.h"
#include "sound/support/StreamAccess.h"

namespace QV::SOUND {
namespace {

void dropChildren(Item& item, ReadContext& context) {
    // Forgetting comes first: a new item at a reused address would otherwise meet the old entry,
    // which `try_emplace` does not overwrite.
    for (const Container::Entry& child : item.children())
        context.forget(*child.item);
    item.clearChildren();
}

Result deferFrames(Item& item, GP::Stream& stream, ReadContext& context) {
    const std::uint64_t position = positionOf(stream);
    // Measured before the header is read, because the frame size counts the header. A size of 68
    // moves the stream 68 bytes on from `position` and is kept as a skip length of 48.
    const std::uint64_t available = bytesLeft(stream);
    const std::uint64_t size = FrameHeader::read(stream).frameSize;
    if (size < FrameHeader::storedSize || size > available) return Result::Failed;

    seekTo(stream, position + size);
    item.setPlaceholder(true);
    context.deferredItems.try_emplace(
        &item, DeferredItem{position, size - FrameHeader::storedSize, *context.currentHeader, context.depth});
    // The stream now stands behind the outermost frame, where the children block begins, so a
    // placeholder can still get its children.
    return Result::Success;
}

Result skipChildren(Item& item, GP::Stream& stream, ReadContext& context, std::uint64_t recordEnd) {
    // The children that the item was constructed with must not pass for the stored ones.
    dropChildren(item, context);
    // An item size smaller than the header and frames already passed would send the stream
    // backwards.
    if (recordEnd < positionOf(stream)) return Result::Failed;
    seekTo(stream, recordEnd);
    return Result::ChildrenSkipped;
}

Result readRecord(Item& item, GP::Stream& stream, ReadContext& context) {
    const std::uint64_t start = positionOf(stream);
    const std::uint64_t available = bytesLeft(stream);
    const ItemHeader header = ItemHeader::read(stream);
    if (!stream.ok()) return Result::Failed;
    if (!header.isValid()) return Result::BadHeader;
    // The first item enters at depth 0, so with a limit of 128 the 128th level enters at 127 and
    // the next is refused.
    if (header.itemSize > available || context.depth >= maxNesting) return Result::Failed;

    item.setId(header.id);
    const GP::ScopedValue depth(context.depth, context.depth + 1);
    // The context only points at this local header, so `deferFrames` keeps a copy of it.
    const GP::ScopedValue currentHeader(context.currentHeader, &header);
    const Result frames = context.accepts(item) ? item.readFrames(stream, context) : deferFrames(item, stream, context);
    if (!isSuccess(frames)) return frames;
    // The depth already counts this item. With a limit of 2, the first item (1) gets its children,
    // and theirs are skipped (2).
    if (context.depth < context.depthLimit) return readChildren(item, stream, context);
    return skipChildren(item, stream, context, start + header.itemSize);
}

std::unique_ptr<Item> createChild(GP::Stream& stream, ItemType type) {
    const ItemFactory* factory = currentItemFactory();
    if (!factory) return nullptr;
    if (auto known = factory->create(type)) return known;

    // A wrapper is written back under the type of its outermost frame, so that must be the type announced.
    FrameChain chain = readItemHeader(stream);
    // A chain that does not end in `Item` was cut short by the end of the data or by the length
    // limit.
    if (chain.empty() || chain.front().type != type || chain.back().type != TypeId::Item) return nullptr;
    return factory->createGeneric(std::move(chain));
}

Result readChild(Item& parent, GP::Stream& stream, ReadContext& context) {
    const std::uint32_t key = stream.readUInt32();
    const ItemType type = readItemType(stream);
    if (!stream.ok()) return Result::Failed;

    std::unique_ptr<Item> child = createChild(stream, type);
    if (!child) return Result::UnknownType;
    const Result result = readItem(*child, stream, context);
    // A duplicate key is acted on only after the read, because the stream must pass the record to
    // reach the next child. The second child is then dropped, and the result is still a success.
    if (!isSuccess(result) || parent.childWithKey(key))
        context.forget(*child);
    else
        parent.attach(key, std::move(child));
    return result;
}

Result readChildrenBlock(Item& item, GP::Stream& stream, ReadContext& context) {
    // Children made by the constructor would otherwise hold their keys against the stored ones.
    dropChildren(item, context);
    if (const Result result = expectVersion(stream, childrenBlockVersion); !isSuccess(result)) return result;

    for (std::uint32_t count = stream.readUInt32(); count > 0; --count) {
        if (const Result result = readChild(item, stream, context); !isSuccess(result)) {
            dropChildren(item, context);
            return result;
        }
    }
    return successIf(stream.ok());
}

Result loadFrames(Item& item, GP::Stream& stream, ReadContext& context, const DeferredItem& record) {
    // Depth and header are set as they were when the item was deferred, so its frame readers find
    // the same context as in a direct read.
    const GP::ScopedValue depth(context.depth, record.depth);
    const GP::ScopedValue currentHeader(context.currentHeader, &record.header);
    item.onReadBegin(stream, context);
    seekTo(stream, record.framesPosition);
    const Result result = item.readFrames(stream, context);
    // Reading the innermost frame clears the mark, and an outer payload can still fail after that.
    // Setting the mark again, with the record still kept, lets the load be repeated.
    item.setPlaceholder(!isSuccess(result));
    return result;
}

Result loadChildren(Item& item, GP::Stream& stream, ReadContext& context, std::uint32_t levels) {
    item.onReadChildrenBegin(stream, context);
    for (const Container::Entry& child : item.children())
        if (const Result result = loadDeferredItem(*child.item, stream, context, levels); !isSuccess(result))
            return result;
    item.onReadChildrenEnd(stream, context);
    return Result::Success;
}

} // namespace

Result readItem(Item& item, GP::Stream& stream, ReadContext& context) {
    const HookPair hooks{[&] { item.onReadBegin(stream, context); }, [&] { item.onReadEnd(stream, context); }};
    return hooks.around([&] { return readRecord(item, stream, context); });
}

Result readChildren(Item& item, GP::Stream& stream, ReadContext& context) {
    const HookPair hooks{[&] { item.onReadChildrenBegin(stream, context); },
                         [&] { item.onReadChildrenEnd(stream, context); }};
    return hooks.around([&] { return readChildrenBlock(item, stream, context); });
}

FrameChain readItemHeader(GP::Stream& stream) {
    const std::uint64_t start = positionOf(stream);
    FrameChain chain;
    const bool valid = ItemHeader::read(stream).isValid();
    // Each frame starts with its base class's frame, so the headers lie back to back and no
    // payload needs to be skipped between them.
    while (valid && chain.size() < maxFrameChainLength && (chain.empty() || chain.back().type != TypeId::Item)) {
        const FrameHeader header = FrameHeader::read(stream);
        if (!stream.ok()) break;
        chain.push_back(header);
    }
    // Done on failure too, so that the caller can read the record from its start.
    seekTo(stream, start);
    return chain;
}

Result loadDeferredItem(Item& item, GP::Stream& stream, ReadContext& context, std::uint32_t levels) {
    const auto record = context.deferredItems.find(&item);
    if (item.isPlaceholder() && record == context.deferredItems.end()) return Result::NotDeferred;

    // Remembered here because `loadFrames` clears the mark, and the end hook below must run only
    // for an item loaded by this call.
    const bool loading = item.isPlaceholder() && context.accepts(item);
    if (loading)
        if (const Result result = loadFrames(item, stream, context, record->second); !isSuccess(result)) return result;
    // Also reached for an item that is loaded already or not accepted, since its descendants may
    // still be waiting. Level 0 stops at the item itself, and 1 adds its direct children.
    if (levels > 0)
        if (const Result result = loadChildren(item, stream, context, levels - 1); !isSuccess(result)) return result;
    if (loading) item.onReadEnd(stream, context);
    return Result::Success;
}

} // namespace QV::SOUND
