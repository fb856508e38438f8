#include "robot/keyword.h"

#include <stdexcept>

namespace qv::robot::detail {

using xmlrpc::Array;
using xmlrpc::Fault;

namespace {

Fault typeFault(const std::string& expected, std::size_t index) {
    return {Fault::Code::WrongValueType, "Not " + expected + " at idx=" + std::to_string(index)};
}

std::runtime_error conversionError(const std::string& expected, std::size_t index) {
    return std::runtime_error("Parameter conversion error: not " + expected + " at idx=" + std::to_string(index));
}

} // namespace

std::vector<std::string> keyword::offeredArgumentNames() const {
    std::vector<std::string> names;
    for (std::size_t index = 0; index < argumentTypes.size(); ++index) {
        names.push_back(index < argumentNames.size() ? argumentNames[index] : "arg" + std::to_string(index + 1));
    }
    return names;
}

std::string argAsString(const Array& arguments, std::size_t index) {
    if (const auto* text = valueAt(arguments, index).getIf<std::string>()) return *text;
    throw typeFault("a string", index);
}

double argAsDouble(const Array& arguments, std::size_t index) {
    const xmlrpc::Value& value = valueAt(arguments, index);
    if (const auto* real = value.getIf<double>()) return *real;
    if (const auto* whole = value.getIf<std::int64_t>()) return static_cast<double>(*whole);
    throw typeFault("a number", index);
}

int argAsInt(const Array& arguments, std::size_t index) {
    const auto* whole = valueAt(arguments, index).getIf<std::int64_t>();
    if (whole && std::in_range<int>(*whole)) return static_cast<int>(*whole);
    throw conversionError("an int", index);
}

bool argAsBool(const Array& arguments, std::size_t index) {
    if (const auto* truth = valueAt(arguments, index).getIf<bool>()) return *truth;
    throw conversionError("a bool", index);
}

} // namespace qv::robot::detail
