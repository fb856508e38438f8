/*
 * Adds a picture type and a file name to an opaque chunk of bytes. Only these two fields are
 * handled in the payload here; the bytes belong to the base item, whose properties are listed
 * after the picture's own.
 */
#pragma once

#include "gp/text/Utf.h"
#include "sound/items/resources/BinaryChunkItem.h"
#include "sound/records/ItemReference.h"

#include <filesystem>

namespace QV::SOUND {

/// The bytes of a picture file.
class PictureItem : public ItemClass<PictureItem, BinaryChunkItem, TypeId::PictureItem> {
public:
    static constexpr const char* className = "PictureItem";

    std::int32_t pictureType = 0;
    std::filesystem::path fileName;

    void getProperties(PropertyList& properties) const override {
        properties.add("picture-type", pictureType);
        properties.add("filename", GP::pathToUtf8(fileName));
        BinaryChunkItem::getProperties(properties);
    }

private:
    friend ItemClass;

    static constexpr std::uint32_t payloadVersion = 2;

    // Versions 0 to 2 are accepted and 3 is refused, so raising payloadVersion also widens what is
    // read.
    static bool canRead(std::uint32_t version) { return version <= payloadVersion; }

    Result writePayload(GP::Stream& stream, WriteContext&) {
        stream.writeInt32(pictureType);
        stream.writeString(GP::pathToUtf8(fileName));
        return Result::Success;
    }

    Result readPayload(const Payload& payload) {
        pictureType = payload.stream.readInt32();
        // The payload's version goes along, so the path is read according to the version that was
        // stored, not the current one.
        fileName = readStoredPath(payload.stream, payload.version);
        return Result::Success;
    }
};

} // namespace QV::SOUND
