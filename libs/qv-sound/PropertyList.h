#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace QV::SOUND {

/// The fields of items as named texts, in order. A name may occur more than once; lookups find the first.
class PropertyList {
public:
    using Pair = std::pair<std::string, std::string>;

    void add(std::string name, std::string text) { pairs_.emplace_back(std::move(name), std::move(text)); }
    void add(std::string name, const char* text) { add(std::move(name), std::string(text)); }
    void add(std::string name, std::uint32_t value);
    void add(std::string name, std::int32_t value);
    void add(std::string name, std::uint64_t value);
    void add(std::string name, float value);
    void add(std::string name, bool value);

    /// These answer whether the name is there. The target is left alone when it is not, or holds no number.
    bool getText(std::string_view name, std::string& text) const;
    bool getUInt(std::string_view name, std::uint32_t& value) const;
    bool getInt(std::string_view name, std::int32_t& value) const;

    const std::vector<Pair>& pairs() const { return pairs_; }

private:
    std::vector<Pair> pairs_;
};

} // namespace QV::SOUND
