#pragma once

#include "platform/os/Characters.h"

#include <string>
#include <string_view>

namespace QV::GP {

/// The text itself when every byte lies between 1 and 127, else the empty text.
std::string_view asciiOnlyView(std::string_view text);
inline std::string asciiOnly(std::string_view text) {
    return std::string(asciiOnlyView(text));
}

/// At most the first `count` bytes.
inline std::string left(std::string_view text, std::size_t count) {
    return std::string(text.substr(0, count));
}

using PLATFORM::leftUtf8;

/// Without ASCII white space at either end.
std::string_view trimmed(std::string_view text);

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

/// Code points from U+10000 stay as they are. Throws `std::out_of_range` for malformed text, which is left unchanged.
void toUpperUtf8(std::string& text);

/// How many bytes of `a`, from `start`, match the beginning of `b`, compared code point by code point.
/// Throws `std::range_error` when the comparison reaches a malformed sequence.
std::size_t utf8CommonPrefixLength(std::string_view a, std::string_view b, std::size_t start, bool exactCase);

/// Inserted text is not searched again.
void replaceAll(std::string& text, std::string_view from, std::string_view to);

/// Does nothing unless `position` lies inside the text.
void replaceRange(std::string& text, std::size_t position, std::size_t count, std::string_view with);

/// Takes the bytes from `position` up to the next delimiter as the token. Answers that delimiter's index, or `npos`
/// at the end of the text.
std::size_t nextToken(std::string_view text, std::string_view delimiters, std::string& token, std::size_t position,
                      bool skipEmpty);

} // namespace QV::GP
