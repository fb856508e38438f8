/*
 * Moves a component's state in and out of memory for tests, either as the bytes of a state stream
 * or as a tree of values. The bytes from savedStream can go back through loadStream with the same
 * mode for a round trip, while stateWith builds a tree by hand from plain values.
 */
#pragma once

#include "fxf/comp/Component.h"
#include "fxf/db/value/PresetValueMap.h"
#include "gp/storage/StorageStreams.h"

#include <span>
#include <vector>

namespace QV::TEST {

using Bytes = std::vector<std::uint8_t>;

inline Bytes savedStream(FXF::COMP::Component& component, FXF::COMP::StateMode mode) {
    GP::MemoryStream stream;
    stream.storage().create(GP::OpenMode::ReadWrite, 0, 1024);
    component.saveStateToStream(stream, mode);
    const auto bytes = stream.storage().written();
    return {bytes.begin(), bytes.end()};
}

inline bool loadStream(FXF::COMP::Component& component, std::span<const std::uint8_t> bytes,
                       FXF::COMP::StateMode mode) {
    GP::MemoryStream stream;
    stream.storage().open(GP::OpenMode::Read, bytes.data(), bytes.size());
    return component.loadStateFromStream(stream, mode);
}

inline FXF::DB::PresetValue savedTree(FXF::COMP::Component& component, FXF::COMP::StateMode mode) {
    FXF::DB::PresetValue tree;
    component.saveState(tree, mode);
    return tree;
}

/// A state tree with these values by identifier.
inline FXF::DB::PresetValueMap stateWith(const FXF::DB::PresetValueMap& values) {
    FXF::DB::PresetValueMap records;
    // Wraps each value in a record of its own, so {"G": 0.5} becomes {"parameters": {"G":
    // {"value": 0.5}}}.
    for (const auto& [identifier, value] : values)
        records[identifier] = FXF::DB::PresetValueMap{{"value", value}};
    return {{"parameters", records}};
}

} // namespace QV::TEST
