/*
 * Writes values, results and faults as XML text. One visitor walks a value recursively and appends
 * to a single string under a byte limit; whole responses use it without a limit, excerpts with a
 * small one. Text passes through the escaping before it reaches the output.
 */
#include "robot/xmlrpc/Response.h"

#include "gp/text/Utf.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace qv::robot::xmlrpc {

namespace {

constexpr std::size_t excerptBytes = 80;
constexpr std::string_view ellipsis = "...";

std::string element(const std::string& name, const std::string& content) {
    return '<' + name + '>' + content + "</" + name + '>';
}

// Control characters that XML forbids become a question mark. A carriage return is written as a
// reference, since a parser would otherwise read it as a line feed.
std::string escaped(std::string_view text) {
    std::string xml;
    for (const char c : QV::GP::utf8Sanitize(text)) {
        switch (c) {
        case '&': xml += "&amp;"; break;
        case '<': xml += "&lt;"; break;
        case '>': xml += "&gt;"; break;
        case '\r': xml += "&#13;"; break;
        case '\n':
        case '\t': xml += c; break;
        // Without the cast, bytes from 0x80 on would be negative where `char` is signed, and would
        // be replaced as control characters.
        default: xml += static_cast<unsigned char>(c) < ' ' ? '?' : c;
        }
    }
    return xml;
}

/// Writes the "value" element of a value, and stops writing once it has `limit` bytes, so that a fault can quote the
/// start of a huge value without writing all of it.
class ValueWriter {
public:
    explicit ValueWriter(std::size_t limit) : limit_(limit) {}

    void write(const Value& value) {
        add("<value>");
        std::visit(*this, value);
        add("</value>");
    }

    std::string take() { return std::move(xml_); }

    void operator()(Nil) { add("<nil/>"); }
    void operator()(bool truth) { add(element("boolean", truth ? "1" : "0")); }
    void operator()(const std::string& text) { addText("string", text); }
    void operator()(const Opaque& opaque) { addText(opaque.element, opaque.text); }

    // 2147483647 still goes out as "i4", 2147483648 as "i8".
    void operator()(std::int64_t number) {
        add(element(std::in_range<std::int32_t>(number) ? "i4" : "i8", std::to_string(number)));
    }

    void operator()(double number) {
        // XML-RPC has no exponents, so the smallest double takes 326 characters.
        std::array<char, 400> digits;
        const auto end = std::to_chars(digits.begin(), digits.end(), number, std::chars_format::fixed).ptr;
        add(element("double", {digits.begin(), end}));
    }

    // Once full, the remaining values are not visited at all. The closing tags are still passed to
    // `add`, which drops them.
    void operator()(const Array& values) {
        add("<array><data>");
        for (auto value = values.begin(); value != values.end() && !full(); ++value) {
            write(*value);
        }
        add("</data></array>");
    }

    void operator()(const Struct& members) {
        add("<struct>");
        for (auto member = members.begin(); member != members.end() && !full(); ++member) {
            add("<member><name>" + escaped(std::string_view(member->name).substr(0, limit_)) + "</name>");
            write(member->value);
            add("</member>");
        }
        add("</struct>");
    }

private:
    bool full() const { return xml_.size() >= limit_; }

    // Appends only what still fits: with a limit of 81 and 78 bytes written, "<value>" adds 3
    // bytes. The `min` keeps the subtraction from wrapping round.
    void add(std::string_view xml) { xml_.append(xml.substr(0, limit_ - std::min(limit_, xml_.size()))); }

    // Escaping never shortens a text, so the part beyond the limit need not be escaped.
    void addText(const std::string& name, std::string_view text) {
        add('<' + name + '>');
        add(escaped(text.substr(0, limit_)));
        add("</" + name + '>');
    }

    std::size_t limit_;
    std::string xml_;
};

std::string response(const std::string& content) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>)" + element("methodResponse", content);
}

} // namespace

// If the cut would fall inside a UTF-8 character, it moves back to that character's first byte.
// With a two-byte character at bytes 79 and 80, 79 bytes remain, and the ellipsis makes them 82.
std::string excerpt(std::string_view text) {
    if (text.size() <= excerptBytes) return std::string(text);
    std::size_t cut = excerptBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return std::string(text.substr(0, cut)) + std::string(ellipsis);
}

std::string toXml(const Value& value) {
    ValueWriter writer(std::string::npos);
    writer.write(value);
    return writer.take();
}

std::string toXmlExcerpt(const Value& value) {
    // One byte more than an excerpt holds, so that `excerpt` can see that the text goes on and
    // adds the ellipsis.
    ValueWriter writer(excerptBytes + 1);
    writer.write(value);
    return excerpt(writer.take());
}

std::string resultResponse(const Value& result) {
    return response(element("params", element("param", toXml(result))));
}

std::string faultResponse(const Fault& fault) {
    return response(element("fault", toXml(fault.toValue())));
}

} // namespace qv::robot::xmlrpc
