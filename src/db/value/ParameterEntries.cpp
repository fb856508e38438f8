/*
 * Keeps one map per parameter identifier and converts the whole collection to and from a single
 * `PresetValue`. Loading builds a new collection aside and swaps it in only when every entry has
 * passed; saving copies each entry into a fresh map.
 */
#include "fxf/db/value/ParameterEntries.h"

#include <utility>

namespace QV::FXF::DB {

PresetValueMap& ParameterEntries::entry(const std::string& identifier) {
    return entries_.try_emplace(identifier, makeMapWithKey()).first->second;
}

bool ParameterEntries::assignFromValue(const PresetValue* value) {
    const PresetValueMap* map = value ? value->getIf<PresetValueMap>() : nullptr;
    if (!map) return false;

    // One bad key or entry abandons this local collection and leaves `entries_` alone. An empty
    // source map passes and clears the entries.
    Entries entries;
    for (const auto& [key, entry] : *map) {
        const std::string* identifier = key.getIf<std::string>();
        if (!identifier || !entries[*identifier].assignFromEntry(&entry)) return false;
    }
    entries_ = std::move(entries);
    return true;
}

PresetValue ParameterEntries::toValue() const {
    PresetValueMap map;
    for (const auto& [identifier, entry] : entries_)
        map.set(identifier, entry);
    return map;
}

} // namespace QV::FXF::DB
