/*
 * Carries subtree content that may be enciphered. The base payload comes first and the flag after
 * it, so expansion waits until the flag is known. Enciphered bytes then stay packed and are
 * written back as they were read.
 */
#include "sound/items/subtrees/EncryptionItem.h"

#include "sound/items/ItemFactory.h"

namespace QV::SOUND {

EncryptionItem::EncryptionItem() {
    SubtreeItem::setCompressed(false);
}

EncryptionItem::EncryptionItem(const EncryptionItem& other) : ItemClass(other), enciphered_(other.enciphered_) {
    if (enciphered_) keepPackedBytesOf(other); // they are all there is of the content
}

bool EncryptionItem::setCompressed(bool compressed) {
    // Enciphered content reports success only when the requested state is already the current one.
    if (enciphered_) return compressed == isCompressed();
    return SubtreeItem::setCompressed(compressed) && (compressed ? collapseChildren() : expandChildren());
}

std::vector<std::uint8_t> EncryptionItem::compress(std::span<const std::uint8_t> raw) const {
    return enciphered_ ? std::vector<std::uint8_t>() : SubtreeItem::compress(raw);
}

// A result of 0 makes expandStored report bad packed data for any nonzero raw size.
std::size_t EncryptionItem::decompress(std::span<const std::uint8_t> packed,
                                       std::span<std::uint8_t> destination) const {
    return enciphered_ ? 0 : SubtreeItem::decompress(packed, destination);
}

Result EncryptionItem::writePayload(GP::Stream& stream, WriteContext&) {
    writeBool(stream, enciphered_);
    return Result::Success;
}

Result EncryptionItem::readPayload(const Payload& payload) {
    enciphered_ = readBool(payload.stream);
    if (!payload.stream.ok()) return Result::Failed;
    // The base has only kept the packed bytes, because expandOnRead is false. Inline content has
    // already been read by then.
    return isCompressed() && !enciphered_ ? expandStored(payload.context) : Result::Success;
}

std::unique_ptr<Item> createContentHolding(ItemType childType) {
    std::unique_ptr<Item> content = createItem(TypeId::EncryptionItem);
    if (content) content->addChild(createItem(childType));
    return content;
}

} // namespace QV::SOUND
