#pragma once

#include "sound/items/ItemClass.h"

#include <optional>
#include <span>
#include <vector>

namespace QV::SOUND {

/// Holds a second tree inside its own frame: the children of its stored root, written inline or packed.
class SubtreeItem : public ItemClass<SubtreeItem, Item, TypeId::SubtreeItem> {
public:
    static constexpr const char* className = "SubtreeItem";

    SubtreeItem();

    /// Copies the stored tree, but no bytes that are still packed.
    SubtreeItem(const SubtreeItem& other);

    /// A plain item without a parent.
    Item& storedRoot() const { return *storedRoot_; }

    /// Move the item's own children into the stored root, and back. False when a key is in use there, and when the
    /// stored root would not be written because packed bytes are kept in its place. No child is ever lost.
    bool collapseChildren();
    bool expandChildren();

    /// Refuses to turn compression off while packed bytes are kept, which would lose them.
    virtual bool setCompressed(bool compressed);
    bool isCompressed() const { return compressed_; }

    virtual bool expandOnRead() const { return true; }
    virtual std::vector<std::uint8_t> compress(std::span<const std::uint8_t> raw) const;

    /// Returns the number of bytes produced.
    virtual std::size_t decompress(std::span<const std::uint8_t> packed, std::span<std::uint8_t> destination) const;

    /// Reads the stored root from the kept packed bytes, which are let go on success.
    Result expandStored(ReadContext& context);

    void getProperties(PropertyList& properties) const override;
    void setProperties(const PropertyList& properties) override;

protected:
    void keepPackedBytesOf(const SubtreeItem& other) { packed_ = other.packed_; }

private:
    friend ItemClass;

    struct Packed {
        std::uint32_t rawSize;
        std::vector<std::uint8_t> bytes;

        void write(GP::Stream& stream) const;
    };

    Result writePayload(GP::Stream& stream, WriteContext& context);
    Result readPayload(const Payload& payload);
    Result readStoredRoot(GP::Stream& stream, ReadContext& context);

    /// What was read and expanded, so that a tree that is written unchanged keeps the bytes that another program
    /// packed, whose compressor may choose otherwise.
    struct Expanded {
        Packed packed;
        std::vector<std::uint8_t> raw;
    };

    std::unique_ptr<Item> storedRoot_;
    bool compressed_ = true;
    std::optional<Packed> packed_; ///< as read, until it has been expanded
    std::optional<Expanded> expanded_;
};

} // namespace QV::SOUND
