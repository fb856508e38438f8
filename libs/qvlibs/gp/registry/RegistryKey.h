#pragma once

#include "gp/registry/HiveKey.h"

#include <memory>

namespace QV::GP {

class ElevatedRegistryServer;

enum class RegistryFlag : std::uint32_t {
    Read = 0x01,
    ReadWrite = 0x02,
    Create = 0x04,      ///< Full access; a missing key is created.
    CurrentUser = 0x08, ///< Wins over `LocalMachine`.
    LocalMachine = 0x10,
    Elevated = 0x20, ///< A machine key through the elevated server, unless the process is elevated itself.
    View32 = 0x40,
    SearchAll = 0x80,    ///< With `Read`: the user's key, then the machine's, then the machine's 32-bit one.
    MachineOnly = 0x100, ///< Leaves the user's key out of that search.
};

constexpr RegistryFlag operator|(RegistryFlag a, RegistryFlag b) {
    return static_cast<RegistryFlag>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}

struct RegistryValueInfo {
    enum class Kind : std::int32_t { Number = 1, Text = 2 };

    std::string name;
    Kind kind;
    Hive hive;

    bool operator==(const RegistryValueInfo&) const = default;
};

/// A registry key, opened for one task by one thread. A read that fails leaves its variable as it was.
class RegistryKey {
public:
    using Flag = RegistryFlag;
    static constexpr Flag userRead = Flag::CurrentUser | Flag::Read;
    static constexpr Flag userWrite = userRead | Flag::ReadWrite | Flag::Create;

    bool open(std::string_view path, Flag flags);
    /// Opens "Software\Quorvel\" followed by `subPath`.
    bool openCompanyKey(std::string_view subPath, Flag flags);
    void close();
    bool isOpen() const { return !keys_.empty() || serverHive_ != Hive::None; }

    bool readDWORD(std::string_view name, std::uint32_t& value) const;
    bool readDWORD(std::string_view name, std::int32_t& value) const;
    bool readBool(std::string_view name, bool& value) const;
    bool readString(std::string_view name, std::string& text) const;

    bool writeString(std::string_view name, std::string_view text);
    /// Stores 1 or 0. Numbers go through `writeDWORDValue`.
    bool writeDWORD(std::string_view name, bool value) { return writeDWORDValue(name, value ? 1 : 0); }
    bool writeDWORD(std::string_view name, auto value) = delete;
    bool writeDWORDValue(std::string_view name, std::uint32_t value);

    /// Appends the key's numbers and texts; true when the list is not empty afterwards.
    bool enumerateValues(std::vector<RegistryValueInfo>& values) const;

private:
    using ServerUse = std::unique_ptr<ElevatedRegistryServer, void (*)(ElevatedRegistryServer*)>;

    void addKey(Hive hive, HiveKey::Access access);
    /// Null unless the key lives behind the server and the server has accepted it.
    ServerUse connectServer() const;

    std::string path_;
    std::vector<HiveKey> keys_;    ///< In search order.
    Hive serverHive_ = Hive::None; ///< Set in place of `keys_` for a key behind the server.
};

/// "Software\Quorvel\" followed by `subPath`.
std::string companyKeyPath(std::string_view subPath);

/// The path under which the server knows a key of the 32-bit machine hive.
std::string pathIn32BitView(std::string_view path);

} // namespace QV::GP
