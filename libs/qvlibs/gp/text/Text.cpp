#include "gp/text/Text.h"

#include "gp/text/Utf.h"
#include "platform/os/Characters.h"

#include <algorithm>
#include <stdexcept>

namespace QV::GP {
namespace {

template <typename Error>
char32_t takeValidCodePoint(std::string_view& text) {
    const auto codePoint = takeCodePoint(text);
    if (!codePoint) throw Error("Invalid UTF-8 sequence encountered while trying to encode UTF-32 character");
    return *codePoint;
}

char32_t toUpper(char32_t codePoint) {
    return codePoint <= 0xFFFF ? PLATFORM::toUpperCase(codePoint) : codePoint;
}

} // namespace

std::string_view asciiOnlyView(std::string_view text) {
    return std::ranges::all_of(text, [](unsigned char byte) { return byte > 0 && byte < 0x80; }) ? text : "";
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view whiteSpace = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(whiteSpace);
    return first == text.npos ? "" : text.substr(first, text.find_last_not_of(whiteSpace) + 1 - first);
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
    const auto lower = [](char letter) { return letter >= 'A' && letter <= 'Z' ? letter - 'A' + 'a' : letter; };
    return std::ranges::equal(a, b, {}, lower, lower);
}

void toUpperUtf8(std::string& text) {
    std::string upper;
    upper.reserve(text.size());
    for (std::string_view rest = text; !rest.empty();) {
        appendCodePoint(upper, toUpper(takeValidCodePoint<std::out_of_range>(rest)));
    }
    text = std::move(upper);
}

std::size_t utf8CommonPrefixLength(std::string_view a, std::string_view b, std::size_t start, bool exactCase) {
    a.remove_prefix(std::min(start, a.size()));
    std::size_t matched = 0;
    for (std::string_view rest = a; !rest.empty() && !b.empty(); matched = a.size() - rest.size()) {
        const char32_t fromA = takeValidCodePoint<std::range_error>(rest);
        const char32_t fromB = takeValidCodePoint<std::range_error>(b);
        if (exactCase ? fromA != fromB : toUpper(fromA) != toUpper(fromB)) break;
    }
    return matched;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    for (std::size_t at = text.find(from); at != text.npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

void replaceRange(std::string& text, std::size_t position, std::size_t count, std::string_view with) {
    if (position < text.size()) text.replace(position, count, with);
}

std::size_t nextToken(std::string_view text, std::string_view delimiters, std::string& token, std::size_t position,
                      bool skipEmpty) {
    token.clear();
    if (skipEmpty) position = text.find_first_not_of(delimiters, position);
    if (position >= text.size()) return text.npos;
    const std::size_t end = text.find_first_of(delimiters, position);
    token = text.substr(position, end - position);
    return end;
}

} // namespace QV::GP
