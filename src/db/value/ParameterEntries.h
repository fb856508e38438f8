#pragma once

#include "fxf/db/value/PresetValueMap.h"

#include <map>
#include <string>

namespace QV::FXF::DB {

/// Parameter entries, {"value": x}, by identifier: the form in which a component saves and loads its parameters.
class ParameterEntries {
public:
    using Entries = std::map<std::string, PresetValueMap>;

    /// Inserts {"value": nil} under an absent identifier.
    PresetValueMap& entry(const std::string& identifier);

    Entries::const_iterator begin() const { return entries_.begin(); }
    Entries::const_iterator end() const { return entries_.end(); }

    /// Takes over a map from texts to parameter entries. Anything else answers false and changes nothing.
    bool assignFromValue(const PresetValue* value);
    PresetValue toValue() const;

private:
    Entries entries_;
};

} // namespace QV::FXF::DB
