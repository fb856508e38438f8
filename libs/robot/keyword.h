#pragma once

#include "robot/xmlrpc/Value.h"

#include <functional>

namespace qv::robot::detail {

/// A test action that a client runs by name.
struct keyword {
    std::string documentation;
    std::vector<std::string> argumentTypes;
    std::vector<std::string> argumentNames; ///< As declared: there may be fewer or more than types.
    std::function<xmlrpc::Value(const xmlrpc::Array& arguments)> functor;

    /// One name for each argument: the declared one, else "arg" and its position counted from 1.
    std::vector<std::string> offeredArgumentNames() const;
};

/// An argument of another type ends the call with a fault.
std::string argAsString(const xmlrpc::Array& arguments, std::size_t index);
double argAsDouble(const xmlrpc::Array& arguments, std::size_t index);

/// An argument of another type makes the keyword fail, with a `std::runtime_error`.
int argAsInt(const xmlrpc::Array& arguments, std::size_t index);
bool argAsBool(const xmlrpc::Array& arguments, std::size_t index);

/// What a keyword can answer.
inline xmlrpc::Value makeEmptyValue() {
    return {};
}
inline xmlrpc::Value makeBoolValue(bool truth) {
    return truth;
}
inline xmlrpc::Value makeIntValue(int number) {
    return std::int64_t{number};
}
inline xmlrpc::Value makeDoubleValue(double number) {
    return number;
}
inline xmlrpc::Value makeStringValue(std::string text) {
    return text;
}

} // namespace qv::robot::detail
