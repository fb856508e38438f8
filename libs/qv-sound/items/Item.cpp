/*
 * Implements what all items share: owning children, reading and writing the innermost frame, and
 * reporting progress to observers. Ownership lies in the container while each child points back at
 * its parent, so attaching, detaching and replacing change both together. The hooks pass their
 * events to the observers in the context.
 */
#include "sound/items/Item.h"

#include "sound/io/FrameHeader.h"
#include "sound/io/ReadContext.h"
#include "sound/io/StreamSizePatcher.h"
#include "sound/io/WriteContext.h"
#include "sound/support/StreamAccess.h"

namespace QV::SOUND {
namespace {

constexpr std::uint32_t itemPayloadVersion = 1;

} // namespace

Item::Item() = default;
Item::~Item() = default;

Item::Item(const Item& other) : parent_(other.parent_), placeholder_(other.placeholder_) {
    for (const auto& [key, child] : other.children_)
        attach(key, child->clone());
}

bool Item::addChild(std::unique_ptr<Item>&& child) {
    // Starting at the child count usually hits a free key at once. With keys 0, 1 and 3 the search
    // starts at 3, finds it taken and gives 4.
    return attachNext(childCount(), TypeId::Item, std::move(child));
}

bool Item::attach(std::uint32_t key, std::unique_ptr<Item>&& child) {
    // Taken before the move, because `child` is null after a successful add.
    Item* const attached = child.get();
    if (!children_.add(key, std::move(child))) return false;
    attached->parent_ = this;
    return true;
}

bool Item::attachNext(std::uint32_t firstKey, ItemType required, std::unique_ptr<Item>&& child) {
    const std::uint32_t key = firstFreeKey(firstKey);
    // The tests run before `attach`, so a refused child stays with the caller.
    return child && child->isA(required) && key != noKey && attach(key, std::move(child));
}

std::unique_ptr<Item> Item::detach(const Item* child) {
    std::unique_ptr<Item> detached = children_.remove(child);
    if (detached) detached->parent_ = nullptr;
    return detached;
}

std::unique_ptr<Item> Item::replace(const Item* child, std::unique_ptr<Item>&& item) {
    Item* const attached = item.get();
    std::unique_ptr<Item> replaced = children_.replace(child, std::move(item));
    // Nothing was exchanged, so no parent may change. Past this point `attached` cannot be null,
    // as the container refuses a null item.
    if (!replaced) return nullptr;
    attached->parent_ = this;
    replaced->parent_ = nullptr;
    return replaced;
}

bool Item::moveChildrenTo(Item& target) {
    bool moving = true;
    // All children are taken out first, so that putting some back does not alter the container
    // during the loop. The first key conflict stops the move: with keys 1, 2, 3 and a target that
    // holds 2, child 1 moves, 2 and 3 return, and the result is false.
    for (auto& [key, child] : children_.removeAll()) {
        moving = moving && !target.childWithKey(key);
        (moving ? target : *this).attach(key, std::move(child));
    }
    return moving;
}

std::uint32_t Item::childKey(const Item* child) const {
    for (const auto& [key, held] : children_)
        if (held.get() == child) return key;
    return noKey;
}

std::uint32_t Item::firstFreeKey(std::uint32_t start) const {
    std::uint32_t key = start;
    // Reaching `noKey` means that no key is free, which `attachNext` turns into a refusal.
    while (key != noKey && children_.find(key))
        ++key;
    return key;
}

Result Item::writeFrames(GP::Stream& stream, WriteContext&) {
    // The 20-byte header and the 4-byte version make a frame size of 24, filled in when `frame` is
    // destroyed.
    const ItemFrameWriterT<Item> frame(stream);
    stream.writeUInt32(itemPayloadVersion);
    return successIf(stream.ok());
}

Result Item::readFrames(GP::Stream& stream, ReadContext&) {
    // Read only to move the stream to the version behind it.
    FrameHeader::read(stream);
    const Result result = expectVersion(stream, itemPayloadVersion);
    // Frames of derived classes continue after this one, so their payloads can still fail with the
    // mark cleared.
    if (isSuccess(result)) placeholder_ = false;
    return result;
}

void Item::onWriteBegin(GP::Stream&, WriteContext& context) {
    context.notify(&ItemStreamListener::itemBegin, *this);
}

void Item::onWriteEnd(GP::Stream&, WriteContext& context) {
    context.notify(&ItemStreamListener::itemEnd, *this);
}

// Reads raise the same events as writes, so an observer cannot tell the two apart by the event.
void Item::onReadBegin(GP::Stream&, ReadContext& context) {
    context.notify(&ItemStreamListener::itemBegin, *this);
}

void Item::onReadEnd(GP::Stream&, ReadContext& context) {
    context.notify(&ItemStreamListener::itemEnd, *this);
}

void Item::onWriteChildrenBegin(GP::Stream&, WriteContext& context) {
    context.notify(&ItemStreamListener::childrenBegin, *this);
}

void Item::onWriteChildrenEnd(GP::Stream&, WriteContext& context) {
    context.notify(&ItemStreamListener::childrenEnd, *this);
}

void Item::onReadChildrenBegin(GP::Stream&, ReadContext& context) {
    context.notify(&ItemStreamListener::childrenBegin, *this);
}

void Item::onReadChildrenEnd(GP::Stream&, ReadContext& context) {
    context.notify(&ItemStreamListener::childrenEnd, *this);
}

} // namespace QV::SOUND
