#pragma once

#include "robot/keyword.h"

#include <tuple>
#include <type_traits>

namespace qv::robot::detail {

/// The types that a keyword's callable can take.
template <typename T>
struct argument;

template <>
struct argument<std::string> {
    static constexpr const char* typeName = "string";
    static constexpr auto read = argAsString;
};

template <>
struct argument<double> {
    static constexpr const char* typeName = "double";
    static constexpr auto read = argAsDouble;
};

template <>
struct argument<bool> {
    static constexpr const char* typeName = "bool";
    static constexpr auto read = argAsBool;
};

template <>
struct argument<int> {
    static constexpr const char* typeName = "int";
    static constexpr auto read = argAsInt;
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
                return {};
            } else {
                return std::apply(callable, values);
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
