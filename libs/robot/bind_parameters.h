#pragma once

#include "robot/keyword.h"

#include <tuple>
#include <type_traits>

namespace qv::robot::detail {

/// The types that a keyword's callable can take and answer.
template <typename T>
struct argument;

template <>
struct argument<std::string> {
    static constexpr const char* typeName = "string";
    static constexpr auto read = argAsString;
    static constexpr auto make = makeStringValue;
};

template <>
struct argument<double> {
    static constexpr const char* typeName = "double";
    static constexpr auto read = argAsDouble;
    static constexpr auto make = makeDoubleValue;
};

template <>
struct argument<bool> {
    static constexpr const char* typeName = "bool";
    static constexpr auto read = argAsBool;
    static constexpr auto make = makeBoolValue;
};

template <>
struct argument<int> {
    static constexpr const char* typeName = "int";
    static constexpr auto read = argAsInt;
    static constexpr auto make = makeIntValue;
};

/// Only as an answer.
template <>
struct argument<float> {
    static constexpr auto make = makeDoubleValue;
};

template <typename Signature>
struct bind_parameters;

/// Adapts a typed callable to the values that travel.
template <typename Result, typename... Parameters>
struct bind_parameters<Result(Parameters...)> {
    static std::vector<std::string> typeNames() { return {argument<std::decay_t<Parameters>>::typeName...}; }

    static decltype(keyword::functor) impl(std::function<Result(Parameters...)> callable) {
        return [callable = std::move(callable)](const xmlrpc::Array& arguments) -> xmlrpc::Value {
            Values values;
            convertFirst<sizeof...(Parameters)>(arguments, values);
            if constexpr (std::is_void_v<Result>) {
                std::apply(callable, values);
                return makeEmptyValue();
            } else {
                return argument<std::decay_t<Result>>::make(std::apply(callable, values));
            }
        };
    }

private:
    using Values = std::tuple<std::decay_t<Parameters>...>;

    /// Backwards, so that of several wrong arguments the last is the one reported.
    template <std::size_t count>
    static void convertFirst([[maybe_unused]] const xmlrpc::Array& arguments, [[maybe_unused]] Values& values) {
        if constexpr (count > 0) {
            constexpr std::size_t index = count - 1;
            std::get<index>(values) = argument<std::tuple_element_t<index, Values>>::read(arguments, index);
            convertFirst<index>(arguments, values);
        }
    }
};

} // namespace qv::robot::detail
