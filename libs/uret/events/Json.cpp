/*
 * Converts property values to JSON, reads and edits the properties of events in JSON form, and
 * reads and writes JSON files. The accessors check the form with `isEventJson` first, so that
 * other JSON yields a default or stays unchanged. `readLatestJsonEvents` scans an array backwards
 * through `TailReader`, which loads the file piece by piece from its end, so a long file is read
 * only as far as the wanted events reach.
 */
#include "uret/events/Json.h"

#include "gp/storage/WholeFile.h"
#include "gp/text/Utf.h"
#include "uret/events/Event.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace qv::uret {

namespace GP = QV::GP;

namespace {

// Visited with the payload of a property value. Lists and maps call `toJson` for their elements,
// which leads back here, so nesting may have any form.
struct JsonConverter {
    Json operator()(std::monostate) const { return Json::null(); }
    Json operator()(std::integral auto number) const { return Json::number(number); }
    // JSON has no notation for infinity or NaN.
    Json operator()(double number) const { return std::isfinite(number) ? Json::number(number) : Json::null(); }
    Json operator()(const std::string& text) const { return Json::string(GP::utf8Sanitize(text)); }

    Json operator()(const PropertyList& list) const {
        Json array = Json::array(list.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            array[i] = toJson(list[i]);
        return array;
    }

    // Keys that become equal once sanitized share one member, and the later one wins.
    Json operator()(const PropertyMap& map) const {
        Json object = Json::object();
        for (const auto& [key, value] : map)
            object[GP::utf8Sanitize(key)] = toJson(value);
        return object;
    }
};

bool hasJsonEventProperty(const Json& json, const std::string& name) {
    return isEventJson(json) && json.at(eventPropertiesKey).has_field(name);
}

constexpr auto invalidData = "stream: contains invalid data.";

/// The first piece read from the end; each further one doubles what has been read.
constexpr std::size_t firstTailPieceBytes = 64 * 1024;

/// A file read from its end backwards, a larger piece at a time, and only as far as it is asked for.
class TailReader {
public:
    explicit TailReader(const std::filesystem::path& path) : file_(path, std::ios::binary | std::ios::ate) {
        if (!file_) throw std::runtime_error(invalidData);
        // Opened at its end, the file's position is its size. Equal offsets mean that nothing has
        // been read yet.
        start_ = end_ = static_cast<std::size_t>(file_.tellg());
    }

    std::size_t end() const { return end_; }

    /// The byte at that offset, or none before the start of the file.
    std::optional<char> at(std::size_t offset) {
        // `tail_` holds the bytes from `start_` up to `end_`, so an offset below `start_` needs
        // more of the file. The offset must be less than `end_`.
        while (offset < start_ && start_ > 0)
            readFurtherBack();
        return offset < start_ ? std::nullopt : std::optional(tail_[offset - start_]);
    }

    // Reads nothing itself: `at` must have reached `from` before.
    std::string text(std::size_t from, std::size_t to) const { return tail_.substr(from - start_, to - from); }

private:
    // For a file of 200 KiB the pieces are 64, 64 and 72 KiB: the second is as large as what is
    // there, the third is all that remains.
    void readFurtherBack() {
        const std::size_t size = std::min(start_, std::max(tail_.size(), firstTailPieceBytes));
        std::string piece(size, '\0');
        file_.seekg(static_cast<std::streamoff>(start_ - size));
        if (!file_.read(piece.data(), static_cast<std::streamsize>(size))) throw std::runtime_error(invalidData);
        tail_.insert(0, piece);
        start_ -= size;
    }

    std::ifstream file_;
    std::size_t start_ = 0; ///< Where the part read so far begins.
    std::size_t end_ = 0;
    std::string tail_;
};

void requireFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!exists(path, error)) throw std::invalid_argument("file: " + path.string() + " does not exist.");
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

/// Whether the quote at that offset is part of a string, after an odd number of backslashes.
bool isEscaped(TailReader& file, std::size_t quote) {
    // Two backslashes before the quote are an escaped backslash, so the quote ends the string;
    // with one or three it belongs to the text.
    bool escaped = false;
    for (std::size_t offset = quote; offset > 0 && file.at(offset - 1) == '\\'; --offset)
        escaped = !escaped;
    return escaped;
}

} // namespace

Json toJson(const PropertyValue& value) {
    return std::visit(JsonConverter(), value.payload());
}

bool isEventJson(const Json& json) {
    return json.has_string_field(eventNameKey) && !json.at(eventNameKey).as_string().empty() &&
           json.has_object_field(eventPropertiesKey);
}

bool setJsonEventProperty(Json& json, const std::string& name, const PropertyValue& value) {
    if (!isEventJson(json)) return false;
    json.at(eventPropertiesKey)[name] = toJson(value);
    return true;
}

void removeJsonEventProperty(Json& json, const std::string& name) {
    if (hasJsonEventProperty(json, name)) json.at(eventPropertiesKey).erase(name);
}

std::optional<Json> jsonEventProperty(const Json& json, const std::string& name) {
    if (!hasJsonEventProperty(json, name)) return std::nullopt;
    return json.at(eventPropertiesKey).at(name);
}

// 0 when the property is missing or not an integer, which callers cannot tell from a stored 0.
std::int32_t jsonEventIntProperty(const Json& json, const std::string& name) {
    const auto property = jsonEventProperty(json, name);
    return property && property->is_integer() ? static_cast<std::int32_t>(property->as_number().to_int64()) : 0;
}

Json readJsonFile(const std::filesystem::path& path) {
    requireFile(path);
    std::error_code error;
    Json json = Json::parse(GP::readWholeFile(path).value_or(""), error);
    if (error) throw std::runtime_error(invalidData);
    return json;
}

// Answers the events oldest first. What lies before the last one needed is neither read nor
// checked, so damage there goes unnoticed.
std::vector<Json> readLatestJsonEvents(const std::filesystem::path& path, std::size_t count) {
    requireFile(path);
    TailReader file(path);
    std::vector<Json> events;
    if (count == 0) return events;

    // From the closing bracket back: an element ends at a comma between two of them, or at the opening bracket.
    std::size_t offset = file.end();
    while (offset > 0 && isSpace(*file.at(offset - 1)))
        --offset;
    if (offset == 0 || file.at(--offset) != ']') throw std::runtime_error(invalidData);
    // The end is exclusive: it is the offset of the bracket or comma behind the element. Going
    // backwards, closing brackets raise the depth and opening ones lower it; depth 1 is the outer
    // array itself.
    std::size_t elementEnd = offset;
    int depth = 1;
    bool inString = false;
    std::size_t elements = 0;
    const auto takeElement = [&](std::size_t elementStart) {
        const std::string text = file.text(elementStart, elementEnd);
        // The comma before this element is where the next one ends.
        elementEnd = elementStart - 1;
        if (depth == 0 && elements == 0 && std::ranges::all_of(text, isSpace)) return; // []
        ++elements;
        std::error_code error;
        Json element = Json::parse(text, error);
        if (error) throw std::runtime_error(invalidData);
        // Other elements are passed over and do not count towards `count`.
        if (isEventJson(element)) events.push_back(std::move(element));
    };
    while (events.size() < count) {
        if (offset == 0) throw std::runtime_error(invalidData);
        const char c = *file.at(--offset);
        // Brackets and commas in a string are text. Met from behind, the first quote that is not
        // escaped is the one that opens the string.
        if (inString) {
            inString = c != '"' || isEscaped(file, offset);
        } else if (c == '"') {
            inString = true;
        } else if (c == ']' || c == '}') {
            ++depth;
        } else if (c == '[' || c == '{') {
            if (--depth > 0) continue;
            // The outermost bracket has to open an array, with nothing but white space before it.
            if (c != '[') throw std::runtime_error(invalidData);
            takeElement(offset + 1);
            while (offset > 0)
                if (!isSpace(*file.at(--offset))) throw std::runtime_error(invalidData);
            // The whole array has been read, and it held fewer events than asked for.
            break;
        } else if (c == ',' && depth == 1) {
            // In [1,[2,3]] the comma between 2 and 3 is met at depth 2 and separates nothing here.
            takeElement(offset + 1);
        }
    }
    std::ranges::reverse(events);
    return events;
}

void writeJsonFile(const std::filesystem::path& path, const Json& json) {
    if (!path.has_filename()) throw std::invalid_argument(path.string() + " is not a valid filename.");
    GP::replaceFile(path, json.serialize());
}

} // namespace qv::uret
