#include "gp/system/Language.h"

#include "gp/text/Text.h"
#include "platform/os/UserEnvironment.h"

#include <algorithm>
#include <array>

namespace QV::GP {
namespace {

struct KnownLanguage {
    std::string_view isoCode;
    Language language;
    std::string_view code;
};

constexpr std::array<KnownLanguage, 6> knownLanguages = {{
    {"en", Language::English, "ENG"},
    {"fr", Language::French, "FRA"},
    {"de", Language::German, "DEU"},
    {"ja", Language::Japanese, "JPN"},
    {"es", Language::Spanish, "SPA"},
    {"it", Language::Italian, "ITA"},
}};

KnownLanguage lookUp(std::string_view isoCode) {
    const auto known = std::ranges::find(knownLanguages, isoCode, &KnownLanguage::isoCode);
    return known != knownLanguages.end() ? *known : KnownLanguage{"", Language::Other, "ENG"};
}

std::string& storedCode() {
    static std::string code;
    return code;
}

} // namespace

Language userInterfaceLanguage() {
    return lookUp(PLATFORM::interfaceLanguage()).language;
}

Language userLocaleLanguage() {
    return lookUp(PLATFORM::formatsLanguage()).language;
}

const std::string& languageCode() {
    return storedCode();
}

void setLanguageCode(std::string_view code) {
    constexpr std::size_t maxLength = 15;
    storedCode() = left(code.empty() ? lookUp(PLATFORM::interfaceLanguage()).code : code, maxLength);
}

} // namespace QV::GP
