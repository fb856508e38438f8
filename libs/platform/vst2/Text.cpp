#include "platform/vst2/Text.h"

#include <algorithm>

namespace QV::PLATFORM::VST2 {

std::string_view cutText(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    const auto continuesCharacter = [](char byte) { return (byte & 0xC0) == 0x80; };
    while (maxBytes > 0 && continuesCharacter(text[maxBytes]))
        --maxBytes;
    return text.substr(0, maxBytes);
}

void copyText(std::string_view text, std::span<char> buffer) {
    if (buffer.empty()) return;
    *std::ranges::copy(cutText(text, buffer.size() - 1), buffer.begin()).out = '\0';
}

} // namespace QV::PLATFORM::VST2
