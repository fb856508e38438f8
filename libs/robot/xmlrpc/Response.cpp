#include "robot/xmlrpc/Response.h"

#include "gp/text/Utf.h"

#include <array>
#include <charconv>

namespace qv::robot::xmlrpc {

namespace {

std::string element(const std::string& name, const std::string& content) {
    return '<' + name + '>' + content + "</" + name + '>';
}

std::string escaped(const std::string& text) {
    std::string xml;
    for (const char c : QV::GP::utf8Sanitize(text)) {
        switch (c) {
        case '&': xml += "&amp;"; break;
        case '<': xml += "&lt;"; break;
        case '>': xml += "&gt;"; break;
        case '\r': xml += "&#13;"; break;
        case '\n':
        case '\t': xml += c; break;
        default: xml += static_cast<unsigned char>(c) < ' ' ? '?' : c;
        }
    }
    return xml;
}

struct TypedElement {
    std::string operator()(Nil) const { return "<nil/>"; }
    std::string operator()(bool truth) const { return element("boolean", truth ? "1" : "0"); }
    std::string operator()(const std::string& text) const { return element("string", escaped(text)); }
    std::string operator()(const Opaque& opaque) const { return element(opaque.element, escaped(opaque.text)); }

    std::string operator()(std::int64_t number) const {
        return element(std::in_range<std::int32_t>(number) ? "i4" : "i8", std::to_string(number));
    }

    std::string operator()(double number) const {
        // XML-RPC has no exponents, so the smallest double takes 326 characters.
        std::array<char, 400> digits;
        const auto end = std::to_chars(digits.begin(), digits.end(), number, std::chars_format::fixed).ptr;
        return element("double", {digits.begin(), end});
    }

    std::string operator()(const Array& values) const {
        std::string data;
        for (const Value& value : values) {
            data += toXml(value);
        }
        return element("array", element("data", data));
    }

    std::string operator()(const Struct& members) const {
        std::string content;
        for (const auto& [name, value] : members) {
            content += element("member", element("name", escaped(name)) + toXml(value));
        }
        return element("struct", content);
    }
};

std::string response(const std::string& content) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>)" + element("methodResponse", content);
}

} // namespace

std::string toXml(const Value& value) {
    return element("value", std::visit(TypedElement(), value));
}

std::string resultResponse(const Value& result) {
    return response(element("params", element("param", toXml(result))));
}

std::string faultResponse(const Fault& fault) {
    return response(element("fault", toXml(fault.toValue())));
}

} // namespace qv::robot::xmlrpc
