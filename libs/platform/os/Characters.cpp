#include "platform/os/Characters.h"

#include <iconv.h>
#include <langinfo.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cwctype>
#include <memory>

namespace QV::PLATFORM {
namespace {

using Locale = std::unique_ptr<std::remove_pointer_t<locale_t>, decltype(&freelocale)>;

Locale characterLocale(const char* name) {
    return {newlocale(LC_CTYPE_MASK, name, nullptr), freelocale};
}

/// The character set of the user's locale. A user without one gets UTF-8, which is what file names are in.
std::string systemCharacterSet() {
    const Locale locale = characterLocale("");
    const std::string name = locale ? nl_langinfo_l(CODESET, locale.get()) : "";
    return name.empty() || name == "ANSI_X3.4-1968" ? "UTF-8" : name;
}

std::string nameOf(CodePage codePage) {
    switch (codePage) {
    case CodePage::Windows1252: return "CP1252";
    case CodePage::MacRoman: return "MACINTOSH";
    case CodePage::Utf7: return "UTF-7";
    case CodePage::System: break;
    }
    return systemCharacterSet();
}

/// Each input unit that cannot be converted is replaced by `substitute`.
EncodedText convert(std::string input, std::size_t unitSize, const std::string& from, const std::string& to,
                    std::string_view substitute) {
    const iconv_t opened = iconv_open(to.c_str(), from.c_str());
    if (reinterpret_cast<std::intptr_t>(opened) == -1) return {};
    const std::unique_ptr<void, decltype(&iconv_close)> converter(opened, iconv_close);

    EncodedText result;
    const auto step = [&](char** next, std::size_t* left) {
        std::array<char, 256> buffer;
        char* end = buffer.data();
        std::size_t room = buffer.size();
        const bool stuck = iconv(opened, next, left, &end, &room) == static_cast<std::size_t>(-1) && errno != E2BIG;
        result.bytes.append(buffer.data(), end);
        return !stuck;
    };

    char* next = input.data();
    for (std::size_t left = input.size(); left > 0;) {
        if (step(&next, &left) || left < unitSize) continue;
        next += unitSize;
        left -= unitSize;
        result.bytes += substitute;
        result.substituted = true;
    }
    step(nullptr, nullptr); // Ends an open shift sequence.
    return result;
}

} // namespace

char32_t toUpperCase(char32_t codePoint) {
    if (codePoint < 0x80) return codePoint >= U'a' && codePoint <= U'z' ? codePoint - U'a' + U'A' : codePoint;
    static const Locale unicode = characterLocale("C.UTF-8");
    return unicode ? static_cast<char32_t>(towupper_l(codePoint, unicode.get())) : codePoint;
}

std::string_view leftUtf8(std::string_view text, std::size_t count) {
    const auto continuesCharacter = [](char byte) { return (byte & 0xC0) == 0x80; };
    while (count > 0 && count < text.size() && continuesCharacter(text[count]))
        --count;
    return text.substr(0, count);
}

std::string decodeCodePage(std::string_view bytes, CodePage codePage) {
    // The C library reads UTF-8 up to 31 bits, but writes UTF-32 only for what Unicode defines.
    const std::string codePoints = convert(std::string(bytes), 1, nameOf(codePage), "UTF-32LE", "").bytes;
    return convert(codePoints, sizeof(char32_t), "UTF-32LE", "UTF-8", "").bytes;
}

EncodedText encodeCodePage(std::u32string_view text, CodePage codePage) {
    std::string units(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char32_t));
    return convert(std::move(units), sizeof(char32_t), "UTF-32LE", nameOf(codePage), "?");
}

} // namespace QV::PLATFORM
