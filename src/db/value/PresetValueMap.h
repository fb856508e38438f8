#pragma once

#include "fxf/db/value/PresetValue.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace QV::FXF::DB {

/// An ordered map between values. Keys may be of any kind, though the program writes only texts.
class PresetValueMap {
public:
    using Entries = std::map<PresetValue, PresetValue>;

    PresetValueMap() = default;
    PresetValueMap(std::initializer_list<Entries::value_type> entries) : entries_(entries) {}

    /// Inserts the boolean false under an absent key.
    PresetValue& operator[](PresetValue key) { return entries_[std::move(key)]; }

    Entries::const_iterator begin() const { return entries_.begin(); }
    Entries::const_iterator end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    /// The value under a text key, or null.
    const PresetValue* findString(std::string_view key) const;
    bool contains(std::string_view key) const { return findString(key) != nullptr; }

    /// The payload under a text key; null when the key is absent or holds another kind.
    template <typename T>
    const T* getIf(std::string_view key) const {
        const PresetValue* value = findString(key);
        return value ? value->getIf<T>() : nullptr;
    }

    std::optional<std::string> getString(std::string_view key) const { return get<std::string>(key); }
    std::optional<std::int64_t> getInteger(std::string_view key) const { return get<std::int64_t>(key); }
    std::optional<bool> getBool(std::string_view key) const { return get<bool>(key); }

    void set(std::string_view key, PresetValue value);
    void setString(std::string_view key, std::string_view text) { set(key, text); }
    void setStringList(std::string_view key, const std::vector<std::string>& texts);
    void setStringLists(std::string_view key, const std::vector<std::vector<std::string>>& lists);

    /// Takes over the map that the msgpack bytes hold. Like the two below, it changes nothing when it answers false.
    bool unpackFrom(std::span<const std::uint8_t> bytes);
    /// Takes over a map whose keys are all texts.
    bool assignStringKeyed(const PresetValue* value);
    /// Takes over a map that holds the key "value".
    bool assignIfValueRecord(const PresetValue* value);

    PresetValue toValue() const { return *this; }

    std::weak_ordering operator<=>(const PresetValueMap& other) const { return entries_ <=> other.entries_; }
    bool operator==(const PresetValueMap& other) const = default;

private:
    template <typename T>
    std::optional<T> get(std::string_view key) const {
        const T* payload = getIf<T>(key);
        return payload ? std::optional<T>(*payload) : std::nullopt;
    }

    Entries entries_;
};

/// The empty value record, {"value": nil}.
PresetValueMap makeMapWithKey();

} // namespace QV::FXF::DB
