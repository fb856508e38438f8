#include "uret/events/Json.h"

#include "gp/storage/WholeFile.h"
#include "gp/text/Utf.h"
#include "uret/events/Event.h"

#include <cmath>

namespace qv::uret {

namespace GP = QV::GP;

namespace {

struct JsonConverter {
    Json operator()(std::monostate) const { return Json::null(); }
    Json operator()(std::integral auto number) const { return Json::number(number); }
    Json operator()(double number) const { return std::isfinite(number) ? Json::number(number) : Json::null(); }
    Json operator()(const std::string& text) const { return Json::string(GP::utf8Sanitize(text)); }

    Json operator()(const PropertyList& list) const {
        Json array = Json::array(list.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            array[i] = toJson(list[i]);
        return array;
    }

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

std::int32_t jsonEventIntProperty(const Json& json, const std::string& name) {
    const auto property = jsonEventProperty(json, name);
    return property && property->is_integer() ? static_cast<std::int32_t>(property->as_number().to_int64()) : 0;
}

Json readJsonFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!exists(path, error)) throw std::invalid_argument("file: " + path.string() + " does not exist.");
    Json json = Json::parse(GP::readWholeFile(path).value_or(""), error);
    if (error) throw std::runtime_error("stream: contains invalid data.");
    return json;
}

void writeJsonFile(const std::filesystem::path& path, const Json& json) {
    if (!path.has_filename()) throw std::invalid_argument(path.string() + " is not a valid filename.");
    GP::replaceFile(path, json.serialize());
}

} // namespace qv::uret
