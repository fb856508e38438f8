#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace QV::GP {
class Stream;
}

namespace QV::SOUND {

/// One knob of a hardware controller.
struct ControllerAssignment {
    /// As a name: the host picks the name itself.
    static constexpr const char* autoName = "<{[autoname]}>";

    std::string name;
    float minimum = 0;
    float maximum = 1;
    std::uint32_t clientIndex = 0;
    std::uint32_t hostIndex = 0;

    bool operator==(const ControllerAssignment&) const = default;
};

struct ControllerAssignmentPage {
    std::string name;
    std::vector<ControllerAssignment> entries;

    bool operator==(const ControllerAssignmentPage&) const = default;
};

/// How a preset lays its parameters out on a hardware controller.
struct ControllerAssignmentData {
    std::vector<ControllerAssignmentPage> pages;

    /// A refused write shows in the stream's state.
    void write(GP::Stream& stream) const;

    /// Appends the stored pages, up to the first damaged one.
    bool read(GP::Stream& stream);

    bool operator==(const ControllerAssignmentData&) const = default;
};

} // namespace QV::SOUND
