#include "gp/registry/RegistryKey.h"

#include "gp/registry/ElevatedRegistryServer.h"
#include "gp/runtime/Module.h"
#include "gp/text/Text.h"
#include "gp/text/Utf.h"

namespace QV::GP {
namespace {

constexpr std::string_view softwareKey = "Software\\";
constexpr std::size_t maxListedNameLength = 254;

bool has(RegistryFlag flags, RegistryFlag flag) {
    return (flags | flag) == flags;
}

HiveKey::Access accessFor(RegistryFlag flags) {
    if (has(flags, RegistryFlag::Create)) return HiveKey::Access::Create;
    return has(flags, RegistryFlag::ReadWrite) ? HiveKey::Access::Write : HiveKey::Access::Read;
}

template <typename Value>
bool assign(Value& variable, const std::optional<Value>& value) {
    if (value) variable = *value;
    return value.has_value();
}

void appendValues(const HiveKey& key, std::vector<RegistryValueInfo>& values) {
    using enum RegistryValueInfo::Kind;
    for (const auto& [name, value] : key.values()) {
        if (utf8ToWide(name).size() > maxListedNameLength) return;
        values.push_back({name, std::holds_alternative<std::string>(value) ? Text : Number, key.hive()});
    }
}

} // namespace

std::string companyKeyPath(std::string_view subPath) {
    return std::string(softwareKey).append(companyName).append("\\").append(subPath);
}

std::string pathIn32BitView(std::string_view path) {
    if (!equalsIgnoringAsciiCase(path.substr(0, softwareKey.size()), softwareKey)) return std::string(path);
    return std::string(softwareKey).append("Wow6432Node\\").append(path.substr(softwareKey.size()));
}

bool RegistryKey::open(std::string_view path, Flag flags) {
    const std::scoped_lock lock(registryMutex());
    close();
    path_ = path;

    const Hive machine = has(flags, Flag::View32) ? Hive::Machine32 : Hive::Machine;
    if (has(flags, Flag::Read | Flag::SearchAll)) {
        if (!has(flags, Flag::MachineOnly)) addKey(Hive::User, HiveKey::Access::Read);
        addKey(Hive::Machine, HiveKey::Access::Read);
        addKey(Hive::Machine32, HiveKey::Access::Read);
    } else if (has(flags, Flag::CurrentUser)) {
        addKey(Hive::User, accessFor(flags));
    } else if (has(flags, Flag::LocalMachine | Flag::Elevated) && !processElevated()) {
        serverHive_ = machine;
        if (!connectServer()) close();
    } else if (has(flags, Flag::LocalMachine)) {
        addKey(machine, accessFor(flags));
    }
    return isOpen();
}

bool RegistryKey::openCompanyKey(std::string_view subPath, Flag flags) {
    return open(companyKeyPath(subPath), flags);
}

void RegistryKey::close() {
    path_.clear();
    keys_.clear();
    serverHive_ = Hive::None;
}

bool RegistryKey::readDWORD(std::string_view name, std::uint32_t& value) const {
    const std::scoped_lock lock(registryMutex());
    for (const HiveKey& key : keys_) {
        if (assign(value, key.readDWORD(name))) return true;
    }
    const ServerUse server = connectServer();
    return server && assign(value, server->getDWORD(name));
}

bool RegistryKey::readDWORD(std::string_view name, std::int32_t& value) const {
    std::uint32_t bits = 0;
    if (!readDWORD(name, bits)) return false;
    value = static_cast<std::int32_t>(bits);
    return true;
}

bool RegistryKey::readBool(std::string_view name, bool& value) const {
    std::uint32_t number = 0;
    if (!readDWORD(name, number)) return false;
    value = number != 0;
    return true;
}

bool RegistryKey::readString(std::string_view name, std::string& text) const {
    const std::scoped_lock lock(registryMutex());
    for (const HiveKey& key : keys_) {
        if (assign(text, key.readString(name))) return true;
    }
    const ServerUse server = connectServer();
    return server && assign(text, server->getString(name));
}

bool RegistryKey::writeString(std::string_view name, std::string_view text) {
    const std::scoped_lock lock(registryMutex());
    if (const ServerUse server = connectServer()) return server->putString(name, text);
    return !keys_.empty() && keys_.front().write(name, std::string(text));
}

bool RegistryKey::writeDWORDValue(std::string_view name, std::uint32_t value) {
    const std::scoped_lock lock(registryMutex());
    if (const ServerUse server = connectServer()) return server->putDWORD(name, value);
    return !keys_.empty() && keys_.front().write(name, value);
}

bool RegistryKey::enumerateValues(std::vector<RegistryValueInfo>& values) const {
    const std::scoped_lock lock(registryMutex());
    for (const HiveKey& key : keys_)
        appendValues(key, values);
    if (keys_.empty()) {
        // The server cannot list a key, but reading one takes no rights.
        const auto key = HiveKey::open(serverHive_, path_, HiveKey::Access::Read);
        if (!key) return false;
        appendValues(*key, values);
    }
    return !values.empty();
}

void RegistryKey::addKey(Hive hive, HiveKey::Access access) {
    if (auto key = HiveKey::open(hive, path_, access)) keys_.push_back(*std::move(key));
}

RegistryKey::ServerUse RegistryKey::connectServer() const {
    ServerUse server(serverHive_ == Hive::None ? nullptr : acquireElevatedServer(), releaseElevatedServer);
    if (!server) return server;

    const std::string path = serverHive_ == Hive::Machine32 ? pathIn32BitView(path_) : path_;
    const std::size_t split = path.rfind('\\');
    const std::string parentPath = split == path.npos ? "" : path.substr(0, split);
    const std::string leafName = split == path.npos ? path : path.substr(split + 1);
    const bool accepted = (parentPath.empty() || server->setBasePath(parentPath)) && server->setKeyName(leafName);
    if (!accepted) server.reset();
    return server;
}

} // namespace QV::GP
