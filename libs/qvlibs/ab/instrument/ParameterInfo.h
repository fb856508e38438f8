#pragma once

#include <cstdint>
#include <string>

namespace QV::AB {

/// Who changed a parameter. Only the editor's changes are reported to the host.
enum class ParameterSource {
    Host = 0,
    Editor = 1,
    AudioThread = 2, ///< a change of the host's, applied inside a block
};

enum class ParameterValueType { General = 0, Switch = 2 };

/// What an instrument tells hosts about one parameter.
struct ParameterInfo {
    /// The `steps` of an on/off switch. Fewer mean continuous, more the number of discrete values.
    static constexpr std::int32_t switchSteps = 2;

    std::int32_t nameLength = 0; ///< set by the caller: the longest name it wants, 0 for none
    std::string name{};
    std::string label{}; ///< the unit
    ParameterValueType valueType = ParameterValueType::General;
    bool automatable = false;
    bool supplied = false; ///< comes from a parameter table
    bool floatValued = false;
    float minimum = 0;         ///< plain value at normalised 0
    float maximum = 1;         ///< plain value at normalised 1
    float defaultValue = 0.5f; ///< normalised
    std::int32_t steps = 0;
    std::uint32_t flags = 0;
    std::int32_t stepMark = 0; ///< 1 for a switch
};

} // namespace QV::AB
