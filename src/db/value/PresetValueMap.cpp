/*
 * Provides lookup, storing and checked loading for maps keyed by values. Text keys become
 * `PresetValue` keys on the way into the ordered map, so a lookup by text can match only keys of
 * kind String. The loading methods first check the whole source and replace the map in one
 * assignment, which is why a refusal leaves it as it was.
 */
#include "fxf/db/value/PresetValueMap.h"

#include "fxf/db/value/Packing.h"
#include "fxf/db/value/StateKeys.h"

#include <algorithm>
#include <utility>

namespace QV::FXF::DB {

namespace {

PresetValueArray toArray(const std::vector<std::string>& texts) {
    return PresetValueArray(texts.begin(), texts.end());
}

const PresetValueMap* mapOf(const PresetValue* value) {
    return value ? value->getIf<PresetValueMap>() : nullptr;
}

} // namespace

const PresetValue* PresetValueMap::find(std::string_view key) const {
    const auto entry = entries_.find(key);
    return entry != entries_.end() ? &entry->second : nullptr;
}

// The value may be of any kind; only the key has to be a text.
bool PresetValueMap::findString(std::string_view key, PresetValue& out) const {
    const PresetValue* value = find(key);
    if (value) out = *value;
    return value != nullptr;
}

// Replaces the value under an existing key, whatever kind it had.
void PresetValueMap::set(std::string_view key, PresetValue value) {
    entries_.insert_or_assign(key, std::move(value));
}

void PresetValueMap::setStringList(std::string_view key, const std::vector<std::string>& texts) {
    set(key, toArray(texts));
}

void PresetValueMap::setStringLists(std::string_view key, const std::vector<std::vector<std::string>>& lists) {
    // Each inner list becomes an array of its own, even when empty: {{"a", "b"}, {}} is stored as
    // [["a", "b"], []].
    PresetValueArray arrays;
    for (const auto& texts : lists)
        arrays.emplace_back(toArray(texts));
    set(key, std::move(arrays));
}

bool PresetValueMap::unpackFrom(std::span<const std::uint8_t> bytes) {
    PresetValue value;
    // Unpacks into a local value, so a failed read or a top level that is no map never reaches
    // this map.
    if (!unpackPresetValue(bytes, value) || value.kind() != PresetValue::Kind::Map) return false;
    *this = std::move(*value.getIf<PresetValueMap>());
    return true;
}

bool PresetValueMap::assignStringKeyed(const PresetValue* value) {
    const PresetValueMap* map = mapOf(value);
    const auto hasTextKey = [](const auto& entry) { return entry.first.kind() == PresetValue::Kind::String; };
    // An empty map has no offending key and is accepted.
    if (!map || !std::all_of(map->begin(), map->end(), hasTextKey)) return false;
    // Through a copy, as the source may be one of this map's own values.
    *this = PresetValueMap(*map);
    return true;
}

bool PresetValueMap::assignFromEntry(const PresetValue* value) {
    const PresetValueMap* map = mapOf(value);
    // Only the presence of the key counts: its value may be of any kind, nil included, and further
    // keys are taken over too. The copy below serves the same purpose as in `assignStringKeyed`.
    if (!map || !map->contains(StateKey::value)) return false;
    *this = PresetValueMap(*map);
    return true;
}

PresetValueMap makeMapWithKey() {
    // Holds the one key that `assignFromEntry` insists on, so a fresh entry can be saved and
    // loaded before a value is set.
    return {{StateKey::value, PresetNil{}}};
}

} // namespace QV::FXF::DB
