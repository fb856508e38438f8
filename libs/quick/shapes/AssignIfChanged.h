#pragma once

#include <cmath>
#include <type_traits>

namespace qv::quick {

/// The body of a property setter: stores the value and answers true when it differs. NaN differs from nothing, so a
/// binding that divides zero by zero leaves the property as it was.
template <typename Value>
bool assignIfChanged(Value& property, const Value& value) {
    if constexpr (std::is_floating_point_v<Value>) {
        if (std::isnan(value)) return false;
    }
    if (property == value) return false;
    property = value;
    return true;
}

} // namespace qv::quick
