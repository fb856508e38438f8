#include "gp/text/NumberParsing.h"

#include "gp/text/Text.h"

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace QV::GP {
namespace {

template <typename Number>
ParsedNumber<Number> extract(std::string_view text, std::size_t start, Radix radix) {
    text = asciiOnlyView(text);
    if (start >= text.size()) return {};

    std::istringstream stream{std::string(text.substr(start))};
    stream.imbue(std::locale::classic());
    if (radix == Radix::Hexadecimal) stream >> std::hex;
    Number value = 0;
    if (!(stream >> value)) return {};
    const std::size_t end = stream.eof() ? text.size() : start + static_cast<std::size_t>(stream.tellg());
    return {value, static_cast<std::int64_t>(end)};
}

template <typename Number>
std::int64_t store(const ParsedNumber<Number>& parsed, Number& value) {
    if (parsed.ok()) value = parsed.value;
    return parsed.end;
}

} // namespace

ParsedNumber<std::uint32_t> parseUInt(std::string_view text, std::size_t start, Radix radix) {
    return extract<std::uint32_t>(text, start, radix);
}

ParsedNumber<float> parseFloatValue(std::string_view text, std::size_t start) {
    return extract<float>(text, start, Radix::Decimal);
}

std::int64_t parseUIntAt(std::string_view text, std::size_t start, std::uint32_t& value) {
    return store(parseUInt(text, start), value);
}

std::int64_t parseFloat(std::string_view text, std::size_t start, float& value) {
    return store(parseFloatValue(text, start), value);
}

std::int64_t parseHex(std::string_view text, std::size_t position, std::int32_t& value) {
    if (position >= text.size()) return noNumber;
    const std::string terminated(text.substr(position));
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(terminated.c_str(), &end, 16);
    if (errno != 0 || end == terminated.c_str()) return noNumber;
    value = static_cast<std::int32_t>(number);
    return end - terminated.c_str();
}

} // namespace QV::GP
