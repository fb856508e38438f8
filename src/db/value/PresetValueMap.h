#pragma once

#include "fxf/db/value/PresetValue.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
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
    const PresetValue* find(std::string_view key) const;
    /// Copies the value under a text key into `out`; false, with `out` untouched, when the key is absent.
    bool findString(std::string_view key, PresetValue& out) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }

    /// The payload under a text key; null when the key is absent or holds another kind.
    template <typename T>
    const T* getIf(std::string_view key) const {
        const PresetValue* value = find(key);
        return value ? value->getIf<T>() : nullptr;
    }

    /// These copy the payload out only when the key holds that very kind: an integer is no boolean, nor a double.
    /// Otherwise they answer false and leave `out` as it was.
    bool findText(std::string_view key, std::string& out) const { return copyOut(key, out); }
    bool findInteger(std::string_view key, std::int64_t& out) const { return copyOut(key, out); }
    bool findBool(std::string_view key, bool& out) const { return copyOut(key, out); }

    void set(std::string_view key, PresetValue value);
    void setString(std::string_view key, std::string_view text) { set(key, text); }
    void setStringList(std::string_view key, const std::vector<std::string>& texts);
    void setStringLists(std::string_view key, const std::vector<std::vector<std::string>>& lists);

    /// Takes over the map that the msgpack bytes hold. Like the two below, it changes nothing when it answers false.
    bool unpackFrom(std::span<const std::uint8_t> bytes);
    /// Takes over a map whose keys are all texts.
    bool assignStringKeyed(const PresetValue* value);
    /// Takes over a map that holds the key "value": a parameter's entry.
    bool assignFromEntry(const PresetValue* value);

    PresetValue toValue() const { return *this; }

    std::weak_ordering operator<=>(const PresetValueMap& other) const { return entries_ <=> other.entries_; }
    bool operator==(const PresetValueMap& other) const = default;

private:
    template <typename T>
    bool copyOut(std::string_view key, T& out) const {
        const T* payload = getIf<T>(key);
        if (payload) out = *payload;
        return payload != nullptr;
    }

    Entries entries_;
};

/// A parameter's entry before the parameter writes its value: {"value": nil}.
PresetValueMap makeMapWithKey();

} // namespace QV::FXF::DB
