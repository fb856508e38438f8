#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace QV::GP {

/// Empty when the system does not tell the property.
using WmiValue = std::variant<std::monostate, std::string, std::int32_t>;
using WmiObject = std::vector<std::pair<std::string, WmiValue>>;

/// Hardware facts as rows of named properties. All names ignore case.
class WmiConnection {
public:
    static constexpr std::string_view hardwareNamespace = "ROOT\\CIMV2";
    /// At most one row, with the texts "Vendor", "Name" and "UUID".
    static constexpr std::string_view productClass = "Win32_ComputerSystemProduct";
    /// A row for each disk, with the number "Index" and the text "SerialNumber".
    static constexpr std::string_view diskClass = "Win32_DiskDrive";

    /// Only the hardware namespace exists.
    explicit WmiConnection(std::string_view namespacePath);

    bool isConnected() const { return connected_; }
    std::vector<WmiObject> instances(std::string_view className) const;

    static WmiValue property(const WmiObject& object, std::string_view name);
    /// Empty unless the property is a text.
    static std::string propertyText(const WmiObject& object, std::string_view name);
    static std::map<std::string, std::string> properties(const WmiObject& object,
                                                         const std::vector<std::string>& names);

private:
    bool connected_;
};

} // namespace QV::GP
