/*
 * Parses a request in two passes: expat's events first build a tree of elements, then recursive
 * readers turn that tree into a method name and typed values. Whatever does not fit is thrown as a
 * `Fault`, so a caller gets a complete request or none. The tree owns all text, and the readers
 * borrow from it while they copy values out.
 */
#include "robot/xmlrpc/Request.h"

#include "gp/text/ParseWhole.h"
#include "gp/text/Text.h"
#include "platform/os/Thread.h"

#include <expat.h>

#include <algorithm>
#include <memory>

namespace qv::robot::xmlrpc {

namespace {

[[noreturn]] void refuse(const std::string& reason) {
    throw Fault{Fault::Code::InvalidRequest, "Invalid request: " + reason};
}

// Attributes are dropped. `text` joins all character data directly inside the element, including
// the white space between its children.
struct Element {
    std::string name;
    std::string text;
    std::vector<Element> children;

    // The first child of that name wins, and later ones go unnoticed.
    const Element* find(std::string_view childName) const {
        const auto found = std::ranges::find(children, childName, &Element::name);
        return found == children.end() ? nullptr : &*found;
    }

    const Element& child(const std::string& childName) const {
        const Element* found = find(childName);
        if (!found) refuse("missing element " + childName);
        return *found;
    }
};

/// Collects expat's events into a tree.
class DocumentReader {
public:
    // For one call per reader: the parser is used up afterwards and the tree is moved out.
    Element read(std::string_view xml) {
        if (!parser_) throw std::bad_alloc();
        XML_SetUserData(parser_.get(), this);
        XML_SetElementHandler(
            parser_.get(),
            [](void* self, const char* name, const char**) { handle(self, &DocumentReader::enter, name); },
            [](void* self, const char*) { handle(self, &DocumentReader::leave); });
        XML_SetCharacterDataHandler(parser_.get(), [](void* self, const char* text, int size) {
            handle(self, &DocumentReader::addText, std::string_view(text, size));
        });
        // Entities are the only way for a small document to become a huge one, or to name a file.
        XML_SetStartDoctypeDeclHandler(parser_.get(), [](void* self, const char*, const char*, const char*, int) {
            handle(self, &DocumentReader::refuseDtd);
        });

        const XML_Status status = XML_Parse(parser_.get(), xml.data(), static_cast<int>(xml.size()), XML_TRUE);
        // Comes before the status, because stopping the parser also makes it report an error,
        // which would hide the real reason.
        if (failure_) std::rethrow_exception(failure_);
        if (status != XML_STATUS_OK) {
            throw Fault{Fault::Code::NotWellFormed, XML_ErrorString(XML_GetErrorCode(parser_.get()))};
        }
        return std::move(open_.front());
    }

private:
    static constexpr std::size_t maxDepth = 128;

    /// Exceptions must not pass through expat, so they stop it and are thrown again afterwards.
    template <typename... Arguments>
    static void handle(void* self, auto event, Arguments... arguments) {
        auto& reader = *static_cast<DocumentReader*>(self);
        // Expat may still deliver some events after it was stopped, and these must not touch the
        // tree or replace the first failure.
        if (reader.failure_) return;
        try {
            (reader.*event)(arguments...);
        } catch (...) {
            QV::PLATFORM::rethrowIfThreadEnds();
            reader.failure_ = std::current_exception();
            XML_StopParser(reader.parser_.get(), XML_FALSE);
        }
    }

    void enter(const char* name) {
        // The document itself takes one place in `open_`, so the 128th level is still entered and
        // the 129th is refused. This also bounds the recursion of the readers further down.
        if (open_.size() > maxDepth) refuse("nested too deeply");
        open_.push_back({name, {}, {}});
    }

    // The element is taken off first, so that the new back is its parent. The document at the
    // bottom is never popped, since expat reports an end only for an element it has reported as
    // started.
    void leave() {
        Element complete = std::move(open_.back());
        open_.pop_back();
        open_.back().children.push_back(std::move(complete));
    }

    // Appends, because expat may hand over one run of text in several pieces, for instance around
    // a line break or a character reference.
    void addText(std::string_view text) { open_.back().text += text; }
    void refuseDtd() { refuse("a DTD is not allowed"); }

    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser_{XML_ParserCreate(nullptr), XML_ParserFree};
    std::vector<Element> open_{1}; ///< The document, then the elements entered and not yet left.
    std::exception_ptr failure_;
};

// White space around the number and a leading plus are accepted, so " +12 " reads as 12.
template <typename Number>
Number numberIn(const Element& element) {
    std::string text(QV::GP::trimmed(element.text));
    if (text.starts_with('+')) text.erase(0, 1);

    const auto number = QV::GP::parseWhole<Number>(text);
    if (!number) refuse("malformed " + element.name);
    return *number;
}

/// A number other than 0 and 1 is no truth value, and taking it for one would hide the client's mistake.
bool truthIn(const Element& element) {
    const auto number = numberIn<int>(element);
    if (number != 0 && number != 1) refuse("malformed boolean");
    return number == 1;
}

Value readValue(const Element& value);

Array readArray(const Element& array) {
    Array values;
    for (const Element& value : array.child("data").children) {
        if (value.name != "value") refuse("unexpected element " + excerpt(value.name));
        values.push_back(readValue(value));
    }
    return values;
}

// Members keep their order, and a repeated name stays in twice.
Struct readStruct(const Element& structure) {
    Struct members;
    for (const Element& member : structure.children) {
        members.push_back({member.child("name").text, readValue(member.child("value"))});
    }
    return members;
}

// Without a type element the text is a string, exactly as written: a bare 5 becomes "5" and not a
// number, and an empty value becomes an empty string. With a type element, the text around it is
// ignored, which lets clients indent their documents.
Value readValue(const Element& value) {
    if (value.children.empty()) return value.text;
    if (value.children.size() > 1) refuse("a value has several types");

    const Element& typed = value.children.front();
    const std::string& type = typed.name;
    if (type == "string") return typed.text;
    // All integer types are read with 64 bits, so an "i4" beyond 32 bits is accepted too.
    if (type == "int" || type == "i4" || type == "i8") return numberIn<std::int64_t>(typed);
    if (type == "double") return numberIn<double>(typed);
    if (type == "boolean") return truthIn(typed);
    if (type == "array") return readArray(typed);
    if (type == "struct") return readStruct(typed);
    if (type == "base64" || type == "dateTime.iso8601") return Opaque{type, typed.text};
    if (type != "nil") refuse("unknown type " + excerpt(type));
    return {};
}

} // namespace

Request parseRequest(std::string_view xml) {
    const Element document = DocumentReader().read(xml);
    const Element& call = document.child("methodCall");

    Request request{std::string(QV::GP::trimmed(call.child("methodName").text)), {}};
    // A call without "params" is valid and has no parameters.
    if (const Element* params = call.find("params")) {
        for (const Element& param : params->children) {
            request.params.push_back(readValue(param.child("value")));
        }
    }
    return request;
}

} // namespace qv::robot::xmlrpc
