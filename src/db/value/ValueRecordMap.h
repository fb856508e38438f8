#pragma once

#include "fxf/db/value/PresetValueMap.h"

#include <map>
#include <string>

namespace QV::FXF::DB {

/// Value records, {"value": x}, by name: the form in which a component saves and loads its parameters.
class ValueRecordMap {
public:
    using Records = std::map<std::string, PresetValueMap>;

    /// Inserts {"value": nil} under an absent name.
    PresetValueMap& record(const std::string& name);

    Records::const_iterator begin() const { return records_.begin(); }
    Records::const_iterator end() const { return records_.end(); }

    /// Takes over a map from texts to value records. Anything else answers false and changes nothing.
    bool assignFromValue(const PresetValue* value);
    PresetValue toValue() const;

private:
    Records records_;
};

} // namespace QV::FXF::DB
