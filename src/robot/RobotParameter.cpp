/*
 * Builds the parameter keywords from three templates, each instantiated for float, bool and int.
 * The templates return callables that look the parameter up by its identifier at every call, so
 * nothing is cached between calls. An unknown identifier, a wrong type or a value that is not
 * finite ends the call with an exception that names the identifier.
 */
#include "fxf/robot/RobotParameter.h"

#include "fxf/comp/IComponentAudio.h"
#include "fxf/comp/parameters/Parameter.h"

#include <cmath>

namespace QV::FXF::ROBOT {

namespace {

constexpr const char* identifierName = "Parameter identifier";

/// XML-RPC has no single precision.
template <typename T>
using Argument = std::conditional_t<std::same_as<T, float>, double, T>;

} // namespace

template <typename T>
COMP::ParameterBase& RobotParameter::findParameter(const std::string& identifier) const {
    // A dynamic_cast of null gives null, so an unknown identifier and a parameter of another type
    // end in the same exception.
    auto* parameter = dynamic_cast<COMP::Parameter<T>*>(audio_.findParameter(identifier));
    if (!parameter) throw std::runtime_error("Failed to find parameter " + identifier);
    return *parameter;
}

template <typename T>
auto RobotParameter::setter() const {
    return [this](const std::string& identifier, Argument<T> value) {
        // Looked up before the value is checked, so a call that is wrong in both ways reports the
        // parameter.
        COMP::ParameterBase& parameter = findParameter<T>(identifier);
        // The cast lets one check serve all three types. A bool or an int always passes; a float
        // keyword refuses NaN and the infinities.
        if (!std::isfinite(static_cast<double>(value))) {
            throw std::runtime_error("The value for parameter " + identifier + " is not finite");
        }
        parameter.setValue(value);
    };
}

template <typename T>
auto RobotParameter::lastLoadedSetter() const {
    return [this](const std::string& identifier) {
        COMP::ParameterBase& parameter = findParameter<T>(identifier);
        // The type must match that of the lookup above, so both use T.
        parameter.setValue(parameter.getLoadedOrDefault<T>());
    };
}

template <typename T>
auto RobotParameter::getter() const {
    // The word template is needed because the type of the expression before it depends on T.
    return [this](const std::string& identifier) { return findParameter<T>(identifier).template getValue<T>(); };
}

void RobotParameter::addActionKeywords() {
    // Test scripts call a keyword by this text, so a new wording breaks them. The range in the
    // description is for the reader; setter does not enforce it.
    keyword("Set Float Parameter Value")
        .withDoc("Set value of float parameter", {identifierName, "Value (-1 to 1)"})
        .define(setter<float>());
    keyword("Set Bool Parameter Value")
        .withDoc("Set value of bool parameter", {identifierName, "Value (true, false)"})
        .define(setter<bool>());
    keyword("Set Int Parameter Value")
        .withDoc("Set value of int parameter", {identifierName, "Value (as integer)"})
        .define(setter<int>());

    keyword("Set Float Parameter Last Loaded Value")
        .withDoc("Set value of float parameter to last loaded", {identifierName})
        .define(lastLoadedSetter<float>());
    keyword("Set Bool Parameter Last Loaded Value")
        .withDoc("Set value of bool parameter to last loaded", {identifierName})
        .define(lastLoadedSetter<bool>());
    keyword("Set Int Parameter Last Loaded Value")
        .withDoc("Set value of int parameter to last loaded", {identifierName})
        .define(lastLoadedSetter<int>());
}

void RobotParameter::addVerificationKeywords() {
    keyword("Get Float Parameter Value")
        .withDoc("Get value of float parameter", {identifierName})
        .define(getter<float>());
    keyword("Get Bool Parameter Value").withDoc("Get value of bool parameter", {identifierName}).define(getter<bool>());
    keyword("Get Int Parameter Value")
        .withDoc("Get value of integer parameter", {identifierName})
        .define(getter<int>());
}

} // namespace QV::FXF::ROBOT
