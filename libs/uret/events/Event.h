#pragma once

#include "uret/events/PropertyValue.h"

namespace qv::uret {

inline constexpr auto eventNameKey = "event";
inline constexpr auto eventPropertiesKey = "properties";

/// The property that tells the events of one run from those of another.
inline constexpr auto sessionIdProperty = "Session ID";

struct Event {
    Event(std::string name, bool persistent);

    PropertyValue data; ///< A map of the name and the properties.
    bool persistent;    ///< Survives a failed upload and the end of the session.
};

// Both throw `std::bad_variant_access` when the event's data has lost its form.

/// Makes an empty property when there is none of that name.
PropertyValue& eventProperty(Event& event, const std::string& name);
bool hasEventProperty(const Event& event, const std::string& name);

} // namespace qv::uret
