#pragma once

#include <span>
#include <string_view>

namespace QV::PLATFORM::VST2 {

/// The longest start of UTF-8 text that has at most `maxBytes` bytes and ends at a character boundary.
std::string_view cutText(std::string_view text, std::size_t maxBytes);

/// Writes as much of the text as fits and one terminator. The rest of the buffer is left alone, since hosts often
/// hand over less room than the limit.
void copyText(std::string_view text, std::span<char> buffer);

} // namespace QV::PLATFORM::VST2
