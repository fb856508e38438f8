/*
 * Keeps one map per name and converts the whole collection to and from a single `PresetValue`.
 * Loading fills a separate collection and moves it into place at the end, while saving copies each
 * record into a new map.
 */
#include "fxf/db/value/ValueRecordMap.h"

#include <utility>

namespace QV::FXF::DB {

PresetValueMap& ValueRecordMap::record(const std::string& name) {
    return records_.try_emplace(name, makeMapWithKey()).first->second;
}

bool ValueRecordMap::assignFromValue(const PresetValue* value) {
    const PresetValueMap* map = value ? value->getIf<PresetValueMap>() : nullptr;
    if (!map) return false;

    Records records;
    for (const auto& [key, record] : *map) {
        const std::string* name = key.getIf<std::string>();
        // A key that is no text, or a record that is refused, ends the load here, before
        // `records_` is touched.
        if (!name || !records[*name].assignIfValueRecord(&record)) return false;
    }
    records_ = std::move(records);
    return true;
}

PresetValue ValueRecordMap::toValue() const {
    PresetValueMap map;
    for (const auto& [name, record] : records_)
        map.set(name, record);
    return map;
}

} // namespace QV::FXF::DB
