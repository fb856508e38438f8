#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace QV::GP {

/// Which of the product's keys an operation means. A write with `UserThenMachine` goes to the machine's key, through
/// the elevated server if need be.
enum class RegistryScope : std::int32_t { User = 0, Machine = 1, UserThenMachine = 2 };

namespace DETAIL {

/// The product's own keys. Callers hold the registry mutex. A numeric read that fails gives the default.
class IRegistryImpl {
public:
    virtual ~IRegistryImpl() = default;

    virtual bool readFloat(std::string_view name, float defaultValue, float& value, RegistryScope scope) = 0;
    virtual bool readInt(std::string_view name, std::int32_t defaultValue, std::int32_t& value,
                         RegistryScope scope) = 0;
    virtual bool readUInt(std::string_view name, std::uint32_t defaultValue, std::uint32_t& value,
                          RegistryScope scope) = 0;
    virtual bool readString(std::string_view name, std::string& text, RegistryScope scope) = 0;

    virtual bool writeFloat(std::string_view name, float value, RegistryScope scope) = 0;
    virtual bool writeInt(std::string_view name, std::int32_t value, RegistryScope scope) = 0;
    virtual bool writeUInt(std::string_view name, std::uint32_t value, RegistryScope scope) = 0;
    virtual bool writeString(std::string_view name, std::string_view text, RegistryScope scope) = 0;

    /// Points the elevated server at the product's machine key in one of the two views.
    virtual bool prepareElevatedMachineKey(bool view32) = 0;
    virtual bool deleteValue(std::string_view name, bool machine) = 0;
    virtual bool deleteKey(std::string_view subKey, bool machine) = 0;

    virtual bool isMachineReadOnly() const = 0;
    /// Refuses writes of the machine scope from now on, and opens the machine key read-only the next time.
    virtual void setMachineReadOnly() = 0;
};

} // namespace DETAIL
} // namespace QV::GP
