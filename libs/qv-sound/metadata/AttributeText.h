#pragma once

#include <string>
#include <string_view>

namespace QV::SOUND {

/// In stored attributes and property names a single backslash starts a marker; a doubled one stands for itself.
constexpr std::string_view pathMarker = "\\:";     ///< before a type, a subtype or a value
constexpr std::string_view modeMarker = "\\.";     ///< before a mode that the taxonomy does not know
constexpr std::string_view reservedMarker = "\\@"; ///< before the name of a reserved property

std::string escapeAttributeText(std::string_view text);

/// Takes the text up to the next marker off the front and unescapes it. A NUL ends the text, leaving nothing.
std::string readEscapedToken(std::string_view& text);

} // namespace QV::SOUND
