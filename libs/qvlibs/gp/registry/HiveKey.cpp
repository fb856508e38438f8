#include "gp/registry/HiveKey.h"

#include "gp/registry/HiveFile.h"
#include "gp/runtime/Module.h"
#include "gp/text/Text.h"
#include "gp/text/Utf.h"
#include "platform/os/UserEnvironment.h"

#include <algorithm>
#include <limits>

namespace QV::GP {
namespace {

namespace fs = std::filesystem;
using Json = DETAIL::HiveDocument;

using DETAIL::foldedName;
using DETAIL::keySeparator;
using DETAIL::LoadedHive;

std::string normalizedPath(std::string_view path) {
    return utf8Sanitize(path.substr(0, path.find_last_not_of(keySeparator) + 1));
}

bool isAtOrBelow(const std::string& path, const std::string& ancestor) {
    return foldedName(path + keySeparator).starts_with(foldedName(ancestor + keySeparator));
}

/// The spelling under which the object holds a member, or the name itself for a new one.
std::string spellingIn(const Json& object, std::string_view name) {
    const std::string wanted = foldedName(name);
    for (const auto& member : object.items()) {
        if (foldedName(member.key()) == wanted) return member.key();
    }
    return utf8Sanitize(name);
}

Json& keyIn(Json& document, const std::string& path) {
    Json& key = document[spellingIn(document, path)];
    if (key.is_null()) key = Json::object();
    return key;
}

const Json* findKey(const LoadedHive& hive, const std::string& path) {
    const auto spelling = hive.keysByFoldedPath.find(foldedName(path + keySeparator));
    return spelling == hive.keysByFoldedPath.end() ? nullptr : &hive.document.at(spelling->second);
}

/// A key also exists as the parent of another.
bool holdsKey(const LoadedHive& hive, const std::string& path) {
    const std::string folder = foldedName(path + keySeparator);
    const auto first = hive.keysByFoldedPath.lower_bound(folder);
    return first != hive.keysByFoldedPath.end() && first->first.starts_with(folder);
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

    const auto exists = [&] {
        const auto loaded = DETAIL::loadHive(key.file_);
        return loaded && holdsKey(*loaded, key.path_);
    };
    if (exists()) return key;
    const auto addKey = [&](Json& current) { return keyIn(current, key.path_).is_object(); };
    // A key whose making waits for the lock exists for this process already.
    if (access == Access::Create && (DETAIL::updateHive(key.file_, addKey) || exists())) return key;
    return std::nullopt;
}

std::vector<HiveKey::NamedValue> HiveKey::values() const {
    const auto hive = DETAIL::loadHive(file_);
    const Json* key = hive ? findKey(*hive, path_) : nullptr;
    if (!key) return {};
    std::vector<NamedValue> values;
    for (const auto& member : key->items()) {
        if (auto value = valueOf(member.value())) values.push_back({member.key(), *std::move(value)});
    }
    return values;
}

template <typename Type>
std::optional<Type> HiveKey::read(std::string_view name) const {
    const std::string wanted = foldedName(name);
    for (const auto& [storedName, value] : values()) {
        if (std::holds_alternative<Type>(value) && foldedName(storedName) == wanted) return std::get<Type>(value);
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
    return writable_ && DETAIL::updateHive(file_, store);
}

bool HiveKey::deleteValue(std::string_view name) const {
    const auto erase = [&](Json& document) {
        Json& key = keyIn(document, path_);
        return key.erase(spellingIn(key, name)) > 0;
    };
    return writable_ && DETAIL::updateHive(file_, erase);
}

bool HiveKey::deleteKeyTree(std::string_view subKey) const {
    const std::string tree = path_ + keySeparator + normalizedPath(subKey);
    const auto erase = [&](Json& document) {
        keyIn(document, path_); // It may have existed only as the tree's parent.
        return std::erase_if(document.get_ref<Json::object_t&>(),
                             [&](const auto& key) { return isAtOrBelow(key.first, tree); }) > 0;
    };
    return writable_ && DETAIL::updateHive(file_, erase);
}

} // namespace QV::GP
