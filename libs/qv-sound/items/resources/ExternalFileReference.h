/*
 * Wraps a single repository reference as an item. The reference is the whole payload, and its text
 * form is the one property shown.
 */
#pragma once

#include "sound/PropertyList.h"
#include "sound/items/ItemClass.h"
#include "sound/records/RepositoryReference.h"

namespace QV::SOUND {

/// Stands for a resource in another repository.
class ExternalFileReference : public ItemClass<ExternalFileReference, Item, TypeId::ExternalFileReference> {
public:
    static constexpr const char* className = "ExternalFileReference";

    RepositoryReference reference;

    void getProperties(PropertyList& properties) const override { properties.add("value", reference.toText()); }

private:
    friend ItemClass;

    // The record reports whether it was written, and that becomes the result of the item.
    Result writePayload(GP::Stream& stream, WriteContext&) { return successIf(reference.write(stream)); }
    Result readPayload(const Payload& payload) { return successIf(reference.read(payload.stream)); }
};

} // namespace QV::SOUND
