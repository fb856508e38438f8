/*
 * Implements a value node as a variant whose index is its kind. Maps sit behind a pointer, because
 * the map type itself contains values, and the two `map` accessors hide the null pointer that a
 * move leaves. Copying and comparing go through `std::visit` and treat that pointer as the map it
 * stands for, so both recurse through the whole subtree.
 */
#include "fxf/db/value/PresetValue.h"

#include "fxf/db/value/PresetValueMap.h"

#include <cmath>
#include <type_traits>
#include <utility>

namespace QV::FXF::DB {

namespace {

std::weak_ordering compareDoubles(double left, double right) {
    if (left < right) return std::weak_ordering::less;
    if (left > right) return std::weak_ordering::greater;
    // Reached when the numbers are equal or a NaN is involved. NaN against 5.0 gives true <=>
    // false, so NaN is greater; two NaNs are equivalent. Plain comparison would leave NaN
    // unordered, which a `std::map` key must not be.
    return std::isnan(left) <=> std::isnan(right);
}

} // namespace

PresetValue::PresetValue() : payload_(false) {}
PresetValue::PresetValue(bool value) : payload_(value) {}
PresetValue::PresetValue(std::int64_t value) : payload_(value) {}
// Without this overload an int would be ambiguous between bool, 64-bit integer and double.
PresetValue::PresetValue(int value) : payload_(std::int64_t{value}) {}
PresetValue::PresetValue(double value) : payload_(value) {}
PresetValue::PresetValue(std::string value) : payload_(std::move(value)) {}
PresetValue::PresetValue(std::string_view value) : payload_(std::string(value)) {}
// Takes string literals, which would otherwise pick the deleted `const void*` overload. The
// pointer must not be null.
PresetValue::PresetValue(const char* value) : payload_(std::string(value)) {}
PresetValue::PresetValue(PresetNil) : payload_(PresetNil{}) {}
PresetValue::PresetValue(PresetValueArray value) : payload_(std::move(value)) {}
PresetValue::PresetValue(PresetValueMap value) : payload_(std::make_unique<PresetValueMap>(std::move(value))) {}

PresetValue::PresetValue(const PresetValue& other) : payload_(other.copyPayload()) {}
PresetValue::PresetValue(PresetValue&& other) noexcept = default;
PresetValue::~PresetValue() = default;

// The parameter is already a separate value when the old payload is destroyed, so assigning a node
// one of its own children works.
PresetValue& PresetValue::operator=(PresetValue other) noexcept {
    payload_ = std::move(other.payload_);
    return *this;
}

std::weak_ordering PresetValue::operator<=>(const PresetValue& other) const {
    // Kinds decide first, so the integer 5 comes before the double 1.0, and the integer 1 and the
    // double 1.0 are different keys.
    if (kind() != other.kind()) return kind() <=> other.kind();

    const auto comparePayloads = [&]<typename T>(const T& payload) -> std::weak_ordering {
        if constexpr (std::is_same_v<T, MapHolder>) {
            // Comparing the holders would compare addresses, so the maps themselves are compared.
            return map() <=> other.map();
        } else if constexpr (std::is_same_v<T, double>) {
            return compareDoubles(payload, std::get<T>(other.payload_));
        } else {
            return payload <=> std::get<T>(other.payload_);
        }
    };
    return std::visit(comparePayloads, payload_);
}

const PresetValueMap& PresetValue::map() const {
    static const PresetValueMap empty;
    const MapHolder& holder = std::get<MapHolder>(payload_);
    return holder ? *holder : empty;
}

// Creates the missing map, since a caller may write to it. The const overload cannot, and lends a
// shared empty map instead.
PresetValueMap& PresetValue::map() {
    MapHolder& holder = std::get<MapHolder>(payload_);
    if (!holder) holder = std::make_unique<PresetValueMap>();
    return *holder;
}

PresetValue::Payload PresetValue::copyPayload() const {
    const auto copy = [this]<typename T>(const T& payload) -> Payload {
        if constexpr (std::is_same_v<T, MapHolder>) {
            // A null holder is copied as a new empty map, so the copy compares equal to its
            // source.
            return std::make_unique<PresetValueMap>(map());
        } else {
            return payload;
        }
    };
    return std::visit(copy, payload_);
}

} // namespace QV::FXF::DB
