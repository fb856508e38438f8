#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace QV::FXF::DB {

class PresetValue;
class PresetValueMap;
using PresetValueArray = std::vector<PresetValue>;

struct PresetNil {
    auto operator<=>(const PresetNil&) const = default;
};

/// A node of a state tree. It owns its subtree and copies deeply; a moved-from value keeps its kind, emptied.
/// Nothing converts between kinds. Maps are in "PresetValueMap.h".
class PresetValue {
public:
    /// The order is the order of map keys, and with it the order of entries in stored files.
    enum class Kind { Bool, Integer, Double, String, Nil, Array, Map };

    /// The boolean false.
    PresetValue();
    PresetValue(bool value);
    PresetValue(std::int64_t value);
    PresetValue(int value);
    PresetValue(double value);
    PresetValue(std::string value);
    PresetValue(std::string_view value);
    PresetValue(const char* value);
    PresetValue(PresetNil);
    PresetValue(PresetValueArray value);
    PresetValue(PresetValueMap value);
    /// Keeps pointers from turning into booleans.
    PresetValue(const void*) = delete;

    PresetValue(const PresetValue& other);
    PresetValue(PresetValue&& other) noexcept;
    /// The source may lie inside this value's own subtree.
    PresetValue& operator=(PresetValue other) noexcept;
    ~PresetValue();

    Kind kind() const { return static_cast<Kind>(payload_.index()); }

    /// The payload when it is a T, else null.
    template <typename T>
    const T* getIf() const {
        if constexpr (std::same_as<T, PresetValueMap>) {
            return kind() == Kind::Map ? &map() : nullptr;
        } else {
            return std::get_if<T>(&payload_);
        }
    }

    template <typename T>
    T* getIf() {
        if constexpr (std::same_as<T, PresetValueMap>) {
            return kind() == Kind::Map ? &map() : nullptr;
        } else {
            return std::get_if<T>(&payload_);
        }
    }

    /// By kind, then by payload. All NaNs are equal and follow every number, so that any file gives a sound map.
    std::weak_ordering operator<=>(const PresetValue& other) const;
    bool operator==(const PresetValue& other) const { return std::is_eq(*this <=> other); }

private:
    /// Null stands for an empty map, which is what a move leaves behind.
    using MapHolder = std::unique_ptr<PresetValueMap>;
    using Payload = std::variant<bool, std::int64_t, double, std::string, PresetNil, PresetValueArray, MapHolder>;

    const PresetValueMap& map() const;
    PresetValueMap& map();
    Payload copyPayload() const;

    Payload payload_;
};

} // namespace QV::FXF::DB
