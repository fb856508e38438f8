#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace QV::GP {

enum class Hive : std::int32_t { User = 0, Machine = 1, Machine32 = 2, None = 3 };

/// The JSON file of a hive, which maps key paths to their values; empty when the system has no place for it.
std::filesystem::path hiveFile(Hive hive);

/// Serialises all registry work of the process.
std::recursive_mutex& registryMutex();

/// An open key of one hive. Every read sees the file as it is now, and every write is on disk when it returns, having
/// been merged under a lock with what other processes wrote. A file that does not parse is never overwritten.
/// Paths and names ignore case. Changing a machine hive takes an elevated process.
class HiveKey {
public:
    enum class Access { Read, Write, Create };

    /// A DWORD, a number that does not fit one, or a text.
    using Value = std::variant<std::uint32_t, double, std::string>;
    struct NamedValue {
        std::string name;
        Value value;
    };

    static std::optional<HiveKey> open(Hive hive, std::string_view path, Access access);

    Hive hive() const { return hive_; }

    /// Nothing for a missing value and for one of another type.
    std::optional<std::uint32_t> readDWORD(std::string_view name) const;
    std::optional<std::string> readString(std::string_view name) const;
    std::vector<NamedValue> values() const;

    bool write(std::string_view name, const Value& value) const;
    bool deleteValue(std::string_view name) const;
    /// Deletes a key below this one with all that lies below it.
    bool deleteKeyTree(std::string_view subKey) const;

private:
    HiveKey(Hive hive, std::string_view path, bool writable);
    template <typename Type>
    std::optional<Type> read(std::string_view name) const;

    Hive hive_;
    std::filesystem::path file_;
    std::string path_;
    bool writable_;
};

} // namespace QV::GP
