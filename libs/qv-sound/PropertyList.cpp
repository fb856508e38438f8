/*
 * Turns numbers and flags into text on the way in and parses numbers again on lookup, so that the
 * list holds nothing but strings.
 */
#include "sound/PropertyList.h"

#include "gp/text/NumberParsing.h"

#include <fmt/format.h>

#include <algorithm>

namespace QV::SOUND {

void PropertyList::add(std::string name, std::uint32_t value) {
    add(std::move(name), fmt::to_string(value));
}

void PropertyList::add(std::string name, std::int32_t value) {
    add(std::move(name), fmt::to_string(value));
}

void PropertyList::add(std::string name, std::uint64_t value) {
    add(std::move(name), fmt::to_string(value));
}

void PropertyList::add(std::string name, float value) {
    add(std::move(name), fmt::to_string(value));
}

void PropertyList::add(std::string name, bool value) {
    // Needs the `const char*` overload: without it the pointer would convert to bool rather than
    // to a string, and this method would call itself without end.
    add(std::move(name), value ? "true" : "false");
}

bool PropertyList::getText(std::string_view name, std::string& text) const {
    const auto found = std::ranges::find(pairs_, name, &Pair::first);
    if (found == pairs_.end()) return false;
    text = found->second;
    return true;
}

bool PropertyList::getUInt(std::string_view name, std::uint32_t& value) const {
    std::string text;
    if (!getText(name, text)) return false;
    GP::parseUIntAt(text, 0, value);
    return true;
}

bool PropertyList::getInt(std::string_view name, std::int32_t& value) const {
    // Starts from the caller's value, so that a failed lookup hands it back: -1 goes in as
    // 4294967295 and comes out as -1.
    auto bits = static_cast<std::uint32_t>(value);
    const bool found = getUInt(name, bits);
    value = static_cast<std::int32_t>(bits);
    return found;
}

} // namespace QV::SOUND
