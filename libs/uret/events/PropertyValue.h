#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace qv::uret {

class PropertyValue;
using PropertyList = std::vector<PropertyValue>;
using PropertyMap = std::map<std::string, PropertyValue>;

/// A fact that can be reported: nothing, a number, a UTF-8 text, or a list or map of such. Copies are deep.
/// An integer keeps its signedness, whatever its width. Yes and no are the signed integers 1 and 0.
class PropertyValue {
public:
    using Payload =
        std::variant<std::monostate, std::int64_t, std::uint64_t, double, std::string, PropertyList, PropertyMap>;

    PropertyValue() = default;
    PropertyValue(std::signed_integral auto value) : payload_(std::int64_t{value}) {}
    PropertyValue(std::unsigned_integral auto value) : payload_(std::uint64_t{value}) {}
    PropertyValue(bool) = delete;
    PropertyValue(double value) : payload_(value) {}
    PropertyValue(std::string value) : payload_(std::move(value)) {}
    PropertyValue(const char* value) : payload_(std::string(value)) {}
    PropertyValue(PropertyList value) : payload_(std::move(value)) {}
    PropertyValue(PropertyMap value) : payload_(std::move(value)) {}

    const Payload& payload() const { return payload_; }

    /// Throws `std::bad_variant_access` for any other type.
    template <typename T>
    const T& get() const {
        return std::get<T>(payload_);
    }

    template <typename T>
    T& get() {
        return std::get<T>(payload_);
    }

private:
    Payload payload_;
};

/// Asked whenever an event is queued, with the context that came with the event. It runs under the queue's lock, so
/// it must neither queue an event nor add a property.
using DynamicPropertyGetter = std::function<PropertyValue(void* context)>;

} // namespace qv::uret
