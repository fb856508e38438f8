#pragma once

#include "sound/items/subtrees/SubtreeItem.h"

namespace QV::SOUND {

/// The content of a preset or a module. This library never enciphers: it only carries enciphered content that it has
/// read, unexpanded and unchanged.
class EncryptionItem : public ItemClass<EncryptionItem, SubtreeItem, TypeId::EncryptionItem> {
public:
    static constexpr const char* className = "EncryptionItem";

    EncryptionItem();
    EncryptionItem(const EncryptionItem& other);

    bool isEnciphered() const { return enciphered_; }

    /// Also moves the children into the stored root, or back out. Enciphered content cannot be changed over.
    bool setCompressed(bool compressed) override;

    /// Whether the bytes are enciphered is stored after them.
    bool expandOnRead() const override { return false; }

    /// These two produce nothing for enciphered content.
    std::vector<std::uint8_t> compress(std::span<const std::uint8_t> raw) const override;
    std::size_t decompress(std::span<const std::uint8_t> packed, std::span<std::uint8_t> destination) const override;

private:
    friend ItemClass;

    Result writePayload(GP::Stream& stream, WriteContext& context);
    Result readPayload(const Payload& payload);

    bool enciphered_ = false;
};

/// A new content item with one child of that type, both from the current factory.
std::unique_ptr<Item> createContentHolding(ItemType childType);

} // namespace QV::SOUND
