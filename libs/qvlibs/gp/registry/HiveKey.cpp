#include "gp/registry/HiveKey.h"

#include "gp/runtime/Module.h"
#include "gp/storage/FileStorage.h"
#include "gp/storage/WholeFile.h"
#include "gp/text/Text.h"
#include "gp/text/Utf.h"
#include "platform/os/UserEnvironment.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace QV::GP {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr char separator = '\\';
constexpr std::string_view indentStep = "    ";

std::string folded(std::string_view name) {
    std::string text = utf8Sanitize(name);
    toUpperUtf8(text);
    return text;
}

std::string normalizedPath(std::string_view path) {
    return utf8Sanitize(path.substr(0, path.find_last_not_of(separator) + 1));
}

bool isAtOrBelow(const std::string& path, const std::string& ancestor) {
    return folded(path + separator).starts_with(folded(ancestor + separator));
}

/// The spelling under which the object holds a member, or the name itself for a new one.
std::string spellingIn(const Json& object, std::string_view name) {
    const std::string wanted = folded(name);
    for (const auto& member : object.items()) {
        if (folded(member.key()) == wanted) return member.key();
    }
    return utf8Sanitize(name);
}

Json& keyIn(Json& document, const std::string& path) {
    Json& key = document[spellingIn(document, path)];
    if (key.is_null()) key = Json::object();
    return key;
}

/// A key also exists as the parent of another.
bool holdsKey(const Json& document, const std::string& path) {
    for (const auto& key : document.items()) {
        if (isAtOrBelow(key.key(), path)) return true;
    }
    return false;
}

/// An empty hive for a missing or blank file; nothing for one that cannot be read or is no hive.
std::optional<Json> load(const fs::path& file) {
    std::error_code error;
    if (!fs::exists(file, error) && !error) return Json::object();
    const auto text = readWholeFile(file);
    if (!text) return std::nullopt;
    if (trimmed(*text).empty()) return Json::object();

    // A hand-edited file may nest lists deeper than any hive needs, and handling that takes the stack's depth.
    constexpr int deepestNesting = 64;
    bool tooDeep = false;
    const auto limitNesting = [&](int depth, Json::parse_event_t, Json&) {
        tooDeep = tooDeep || depth > deepestNesting;
        return !tooDeep;
    };
    Json document = Json::parse(*text, limitNesting, /*allow_exceptions=*/false);
    if (tooDeep) return std::nullopt;
    const auto isObject = [](const Json& json) { return json.is_object(); };
    if (!isObject(document) || !std::all_of(document.begin(), document.end(), isObject)) return std::nullopt;
    return std::optional<Json>(std::in_place, std::move(document));
}

/// Keys and their values one to a line, as people edit them. A value that holds lists or objects stays on its line,
/// since indenting it would cost the square of its depth.
template <typename Format>
std::string membersText(const Json& object, std::string_view indent, Format format) {
    if (object.empty()) return "{}";
    std::string text = "{";
    for (const auto& member : object.items()) {
        text += text.size() == 1 ? "\n" : ",\n";
        text += fmt::format("{}{}: {}", indent, Json(member.key()).dump(), format(member.value()));
    }
    return fmt::format("{}\n{}}}", text, indent.substr(indentStep.size()));
}

std::string hiveText(const Json& document) {
    const auto keyText = [](const Json& key) {
        return membersText(key, "        ", [](const Json& value) { return value.dump(); });
    };
    return membersText(document, indentStep, keyText) + '\n';
}

/// Saves the hive if `change` answers true.
template <typename Change>
bool update(const fs::path& file, Change change) {
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    // The hive's own file cannot carry the lock, as saving replaces it.
    FileStorage lock;
    if (!lock.open(fs::path(file) += ".lock", OpenMode::ReadWrite, LockKind::Wait)) return false;

    auto document = load(file);
    return document && change(*document) && replaceFile(file, hiveText(*document));
}

/// A negative number is a DWORD in two's complement.
std::optional<HiveKey::Value> valueOf(const Json& json) {
    if (json.is_string()) return json.get<std::string>();
    if (!json.is_number()) return std::nullopt;
    const auto number = json.get<double>();
    const bool fits = json.is_number_integer() && number >= std::numeric_limits<std::int32_t>::min() &&
                      number <= std::numeric_limits<std::uint32_t>::max();
    return fits ? HiveKey::Value(static_cast<std::uint32_t>(json.get<std::int64_t>())) : HiveKey::Value(number);
}

Json jsonOf(const HiveKey::Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return utf8Sanitize(*text);
    return std::visit([](const auto& number) { return Json(number); }, value);
}

} // namespace

fs::path hiveFile(Hive hive) {
    using enum PLATFORM::KnownFolder;
    const auto folder = PLATFORM::knownFolder(hive == Hive::User ? UserSettings : MachineSettings);
    if (!folder || hive == Hive::None) return {};
    return *folder / companyName / (hive == Hive::Machine32 ? "registry32.json" : "registry.json");
}

std::recursive_mutex& registryMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}

HiveKey::HiveKey(Hive hive, std::string_view path, bool writable)
    : hive_(hive), file_(hiveFile(hive)), path_(normalizedPath(path)), writable_(writable) {}

std::optional<HiveKey> HiveKey::open(Hive hive, std::string_view path, Access access) {
    const HiveKey key(hive, path, access != Access::Read);
    if (key.file_.empty() || (key.writable_ && hive != Hive::User && !processElevated())) return std::nullopt;

    const auto document = load(key.file_);
    if (document && holdsKey(*document, key.path_)) return key;
    const auto addKey = [&](Json& current) { return keyIn(current, key.path_).is_object(); };
    if (access == Access::Create && update(key.file_, addKey)) return key;
    return std::nullopt;
}

std::vector<HiveKey::NamedValue> HiveKey::values() const {
    auto document = load(file_);
    if (!document) return {};
    std::vector<NamedValue> values;
    for (const auto& member : keyIn(*document, path_).items()) {
        if (auto value = valueOf(member.value())) values.push_back({member.key(), *std::move(value)});
    }
    return values;
}

template <typename Type>
std::optional<Type> HiveKey::read(std::string_view name) const {
    const std::string wanted = folded(name);
    for (const auto& [storedName, value] : values()) {
        if (std::holds_alternative<Type>(value) && folded(storedName) == wanted) return std::get<Type>(value);
    }
    return std::nullopt;
}

std::optional<std::uint32_t> HiveKey::readDWORD(std::string_view name) const {
    return read<std::uint32_t>(name);
}

std::optional<std::string> HiveKey::readString(std::string_view name) const {
    return read<std::string>(name);
}

bool HiveKey::write(std::string_view name, const Value& value) const {
    const auto store = [&](Json& document) {
        Json& key = keyIn(document, path_);
        key[spellingIn(key, name)] = jsonOf(value);
        return true;
    };
    return writable_ && update(file_, store);
}

bool HiveKey::deleteValue(std::string_view name) const {
    const auto erase = [&](Json& document) {
        Json& key = keyIn(document, path_);
        return key.erase(spellingIn(key, name)) > 0;
    };
    return writable_ && update(file_, erase);
}

bool HiveKey::deleteKeyTree(std::string_view subKey) const {
    const std::string tree = path_ + separator + normalizedPath(subKey);
    const auto erase = [&](Json& document) {
        keyIn(document, path_); // It may have existed only as the tree's parent.
        return std::erase_if(document.get_ref<Json::object_t&>(),
                             [&](const auto& key) { return isAtOrBelow(key.first, tree); }) > 0;
    };
    return writable_ && update(file_, erase);
}

} // namespace QV::GP
