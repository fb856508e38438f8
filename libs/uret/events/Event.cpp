/*
 * Builds an event as a map of its name and a nested map of properties, and looks properties up by
 * name in that nested map.
 */
#include "uret/events/Event.h"

namespace qv::uret {
namespace {

auto& propertiesOf(auto& event) {
    auto& fields = event.data.template get<PropertyMap>();
    const auto properties = fields.find(eventPropertiesKey);
    // A missing map is reported like one of the wrong type, with one exception.
    if (properties == fields.end()) throw std::bad_variant_access();
    return properties->second.template get<PropertyMap>();
}

} // namespace

Event::Event(std::string name, bool persistent)
    : data(PropertyMap{{eventNameKey, std::move(name)}, {eventPropertiesKey, PropertyMap()}}), persistent(persistent) {}

PropertyValue& eventProperty(Event& event, const std::string& name) {
    return propertiesOf(event)[name];
}

bool hasEventProperty(const Event& event, const std::string& name) {
    return propertiesOf(event).contains(name);
}

} // namespace qv::uret
