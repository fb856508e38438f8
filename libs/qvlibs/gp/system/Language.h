#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace QV::GP {

enum class Language : std::int32_t { English, French, German, Japanese, Spanish, Other, Italian };

Language userInterfaceLanguage();
/// The language whose formats the user has chosen.
Language userLocaleLanguage();

/// The language of the module's interface, normally three capitals such as "DEU". It is set during start-up.
const std::string& languageCode();
/// Keeps at most 15 bytes. The empty text chooses the user's language, or "ENG" when that has no code.
void setLanguageCode(std::string_view code);

} // namespace QV::GP
