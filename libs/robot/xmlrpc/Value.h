#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace qv::robot::xmlrpc {

struct Value;
struct Member;

using Nil = std::monostate;
using Array = std::vector<Value>;
using Struct = std::vector<Member>;

/// A date or a base64 block. No method here looks inside one, so it stays as it was written.
struct Opaque {
    std::string element;
    std::string text;
};

struct Value : std::variant<Nil, bool, std::int64_t, double, std::string, Opaque, Array, Struct> {
    using variant::variant;

    template <typename T>
    const T* getIf() const {
        return std::get_if<T>(this);
    }
};

struct Member {
    std::string name;
    Value value;
};

/// An index past the end reads as nil, so that a missing parameter is just one of the wrong type.
inline const Value& valueAt(const Array& values, std::size_t index) {
    static const Value nil;
    return index < values.size() ? values[index] : nil;
}

/// Ends a call with a fault response. Deliberately no `std::exception`: those are the failures of a keyword.
struct Fault {
    enum class Code {
        NotStarted = -32000,
        WrongValueType = -32401,
        InvalidRequest = -32600,
        MethodNotFound = -32601,
        InvalidParameters = -32602,
        InternalError = -32603,
        NotWellFormed = -32700,
    };

    Code code;
    std::string text;

    Value toValue() const { return Struct{{"faultCode", static_cast<std::int64_t>(code)}, {"faultString", text}}; }
};

/// The start of a text from a request, for a fault to quote: a request may be a mebibyte, and its answer must be
/// small. Cut between two characters and marked by an ellipsis when the text is longer.
std::string excerpt(std::string_view text);

} // namespace qv::robot::xmlrpc
