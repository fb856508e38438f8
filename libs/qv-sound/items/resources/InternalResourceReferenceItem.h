/*
 * Keeps a resource type and an id as a plain item. The same two values travel through the property
 * list under fixed keys and through the payload as two 32-bit integers, type first.
 */
#pragma once

#include "sound/PropertyList.h"
#include "sound/items/ItemClass.h"

namespace QV::SOUND {

/// Stands for a resource in the same repository.
class InternalResourceReferenceItem
    : public ItemClass<InternalResourceReferenceItem, Item, TypeId::InternalResourceReferenceItem> {
public:
    static constexpr const char* className = "InternalResourceReferenceItem";

    std::int32_t resourceType = 0;
    // All bits are set by default, so a fresh item differs from one that refers to id 0.
    std::uint32_t referenceId = 0xFFFFFFFF;

    void getProperties(PropertyList& properties) const override {
        properties.add(typeKey, resourceType);
        properties.add(idKey, referenceId);
    }

    void setProperties(const PropertyList& properties) override {
        properties.getInt(typeKey, resourceType);
        properties.getUInt(idKey, referenceId);
    }

private:
    friend ItemClass;

    static constexpr const char* typeKey = "resource-type";
    static constexpr const char* idKey = "ref-id";

    Result writePayload(GP::Stream& stream, WriteContext&) {
        stream.writeInt32(resourceType);
        stream.writeUInt32(referenceId);
        return Result::Success;
    }

    // Must take the fields in the order in which writePayload puts them, because nothing in the
    // payload labels them.
    Result readPayload(const Payload& payload) {
        resourceType = payload.stream.readInt32();
        referenceId = payload.stream.readUInt32();
        return Result::Success;
    }
};

} // namespace QV::SOUND
