/*
 * Cuts text to fit a fixed buffer.
 */
#include "platform/vst2/Text.h"

#include "platform/os/Characters.h"

#include <algorithm>

namespace QV::PLATFORM::VST2 {

void copyText(std::string_view text, std::span<char> buffer) {
    // Size 0 less one would wrap to a huge room.
    if (buffer.empty()) return;
    *std::ranges::copy(leftUtf8(text, buffer.size() - 1), buffer.begin()).out = '\0';
}

} // namespace QV::PLATFORM::VST2
