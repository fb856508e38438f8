#pragma once

#include "sound/items/ChunkItem.h"
#include "sound/records/PresetChunk.h"

namespace QV::SOUND {

/// Holds the state bytes of a preset. A clone has none.
class PresetChunkItem : public ChunkItem<PresetChunkItem, PresetChunk, TypeId::PresetChunkItem> {
public:
    static constexpr const char* className = "PresetChunkItem";
};

} // namespace QV::SOUND
