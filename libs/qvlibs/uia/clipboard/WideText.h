#pragma once

#include "gp/text/Utf.h"
#include "uia/clipboard/ClipBoardFormat.h"

#include <cstring>

/// Text in a block is UTF-16 in the machine's byte order, ended by a zero unit.
namespace QV::UIA::DETAIL {

inline void appendWideText(DataBlock& block, std::string_view utf8) {
    const std::u16string wide = GP::utf8ToWide(utf8);
    block.append(reinterpret_cast<const char*>(wide.c_str()), (wide.size() + 1) * sizeof(char16_t));
}

/// An odd last byte is ignored.
inline std::u16string wideUnits(std::string_view block) {
    std::u16string units(block.size() / sizeof(char16_t), u'\0');
    if (!units.empty()) std::memcpy(units.data(), block.data(), units.size() * sizeof(char16_t));
    return units;
}

} // namespace QV::UIA::DETAIL
