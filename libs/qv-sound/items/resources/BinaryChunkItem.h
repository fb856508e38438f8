/*
 * Binds the shared chunk item to the BinaryChunk record under its own type id, adding no
 * behaviour.
 */
#pragma once

#include "sound/items/ChunkItem.h"
#include "sound/records/BinaryChunk.h"

namespace QV::SOUND {

/// Holds opaque bytes.
class BinaryChunkItem : public ChunkItem<BinaryChunkItem, BinaryChunk, TypeId::BinaryChunkItem> {
public:
    static constexpr const char* className = "BinaryChunkItem";
};

} // namespace QV::SOUND
