#pragma once

#include <span>
#include <string_view>

namespace QV::PLATFORM::VST2 {

/// Writes as many whole UTF-8 characters as fit and one terminator. The rest of the buffer is left alone, since hosts
/// often hand over less room than the limit.
void copyText(std::string_view text, std::span<char> buffer);

} // namespace QV::PLATFORM::VST2
