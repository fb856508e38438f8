#pragma once

#include "sound/items/ItemClass.h"
#include "sound/metadata/SoundInfo.h"
#include "sound/metadata/SoundMetadata.h"

namespace QV::SOUND {

/// The description of a preset or a module.
class SoundInfoItem : public ItemClass<SoundInfoItem, Item, TypeId::SoundInfoItem> {
public:
    static constexpr const char* className = "SoundInfoItem";

    SoundMetadata metadata;

    void getProperties(PropertyList& properties) const override {
        if (!isPlaceholder()) SoundInfo::fromMetadata(metadata).addProperties(properties);
    }

    void setProperties(const PropertyList& properties) override {
        SoundInfo info = SoundInfo::fromMetadata(metadata);
        info.readProperties(properties);
        metadata = info.toMetadata();
    }

private:
    friend ItemClass;

    Result writePayload(GP::Stream& stream, WriteContext&) { return metadata.write(stream); }
    Result readPayload(const Payload& payload) { return metadata.read(payload.stream); }
};

} // namespace QV::SOUND
