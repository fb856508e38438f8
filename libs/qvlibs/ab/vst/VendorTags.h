#pragma once

#include <cstdint>

namespace QV::AB {

/// The upper half of a vendor request's index, which says what is to be done with the property in the lower.
constexpr std::int32_t vendorTag(const char (&tag)[3]) {
    return tag[0] << 24 | tag[1] << 16;
}
inline constexpr std::int32_t vendorIdMask = 0xFFFF;

inline constexpr std::int32_t readPropertyTag = vendorTag("QV");
inline constexpr std::int32_t writePropertyTag = vendorTag("qv");
inline constexpr std::int32_t propertyInfoTag = vendorTag("Qv");

} // namespace QV::AB
