#include "sound/items/presets/ControllerAssignments.h"

#include "sound/PropertyList.h"

#include <fmt/core.h>

namespace QV::SOUND {

void ControllerAssignments::getProperties(PropertyList& properties) const {
    for (std::size_t page = 0; page < assignments.pages.size(); ++page) {
        std::size_t number = 0;
        for (const ControllerAssignment& entry : assignments.pages[page].entries) {
            const std::string prefix = fmt::format("ctrl-{}-{}", page, number++);
            properties.add(prefix + "host-idx", entry.hostIndex);
            properties.add(prefix + "client-idx", entry.clientIndex);
            properties.add(prefix + "name", entry.name == ControllerAssignment::autoName ? "(autonaming)" : entry.name);
            properties.add(prefix + "min", entry.minimum);
            properties.add(prefix + "max", entry.maximum);
        }
    }
}

Result ControllerAssignments::writePayload(GP::Stream& stream, WriteContext&) {
    assignments.write(stream);
    return Result::Success;
}

Result ControllerAssignments::readPayload(const Payload& payload) {
    assignments.pages.clear();
    return successIf(assignments.read(payload.stream));
}

} // namespace QV::SOUND
