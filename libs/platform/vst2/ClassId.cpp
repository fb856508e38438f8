#include "platform/vst2/ClassId.h"

#include <charconv>

namespace QV::PLATFORM::VST2 {

std::optional<ClassId> ClassId::fromString(std::string_view digits) {
    ClassId id;
    if (digits.size() != 2 * id.bytes.size()) return std::nullopt;

    const char* pair = digits.data();
    for (std::uint8_t& byte : id.bytes) {
        if (std::from_chars(pair, pair + 2, byte, 16).ptr != pair + 2) return std::nullopt;
        pair += 2;
    }
    if (id.bytes == ClassId{}.bytes) return std::nullopt;
    return id;
}

} // namespace QV::PLATFORM::VST2
