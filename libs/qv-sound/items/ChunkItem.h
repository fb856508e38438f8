/*
 * Supplies the payload shared by chunk-carrying items: the chunk, then a 32-bit trailer. Reading
 * and writing must keep the same order, as the trailer is found only by where the chunk ends.
 */
#pragma once

#include "sound/PropertyList.h"
#include "sound/items/ItemClass.h"

namespace QV::SOUND {

/// What the two classes whose payload is one chunk have in common.
template <class Self, class Chunk, TypeId Id>
class ChunkItem : public ItemClass<Self, Item, Id> {
public:
    Chunk chunk;
    std::uint32_t chunkTrailer = 0; ///< carried, not interpreted

    void getProperties(PropertyList& properties) const override {
        // A placeholder's chunk has not been read, so it has no size to report. `this->` is
        // required because the base depends on template parameters.
        if (!this->isPlaceholder()) properties.add("binary-chunk-size", chunk.size());
    }

private:
    friend ItemClass<Self, Item, Id>;

    Result writePayload(GP::Stream& stream, WriteContext& context) {
        if (!chunk.write(stream, context)) return Result::Failed;
        stream.writeUInt32(chunkTrailer);
        return Result::Success;
    }

    Result readPayload(const Payload& payload) {
        if (!chunk.read(payload.stream, payload.context)) return Result::Failed;
        chunkTrailer = payload.stream.readUInt32();
        return Result::Success;
    }
};

} // namespace QV::SOUND
