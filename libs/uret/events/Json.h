#pragma once

#include "uret/events/PropertyValue.h"

#include <cpprest/json.h>

#include <filesystem>
#include <optional>

namespace qv::uret {

using Json = web::json::value;

/// A number that is not finite becomes null; bytes that are not UTF-8 are dropped.
Json toJson(const PropertyValue& value);

/// Whether the value is an object with a name that is not empty and an object of properties. The four functions after
/// this one find nothing in any other value and leave it alone.
bool isEventJson(const Json& json);

bool setJsonEventProperty(Json& json, const std::string& name, const PropertyValue& value);
void removeJsonEventProperty(Json& json, const std::string& name);
std::optional<Json> jsonEventProperty(const Json& json, const std::string& name);

/// The low 32 bits of an integer; 0 for anything else.
std::int32_t jsonEventIntProperty(const Json& json, const std::string& name);

/// Throws `std::invalid_argument` when the file is missing and `std::runtime_error` when it holds no JSON.
Json readJsonFile(const std::filesystem::path& path);

/// The last `count` events of the JSON array in the file, oldest first; elements that are no event are skipped. The
/// file is read from its end, and no further back than those events: what lies before them is not even looked at.
/// Throws like `readJsonFile`.
std::vector<Json> readLatestJsonEvents(const std::filesystem::path& path, std::size_t count);

/// A file that cannot be written keeps what it held. Throws `std::invalid_argument` for a path without a file name.
void writeJsonFile(const std::filesystem::path& path, const Json& json);

} // namespace qv::uret
