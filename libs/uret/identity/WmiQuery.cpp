#include "uret/identity/WmiQuery.h"

namespace qv::uret::WmiQuery {

using QV::GP::WmiConnection;
using QV::GP::WmiValue;

std::string firstValue(const WmiConnection& connection, std::string_view className, std::string_view property,
                       const std::function<bool(const WmiValue&)>& test) {
    for (const auto& object : connection.instances(className))
        if (test(WmiConnection::property(object, property))) return WmiConnection::propertyText(object, property);
    return {};
}

std::string firstValueWhereZero(const WmiConnection& connection, std::string_view className,
                                std::string_view valueProperty, std::string_view filterProperty) {
    for (const auto& object : connection.instances(className)) {
        if (isPresent(WmiConnection::property(object, valueProperty)) &&
            WmiConnection::property(object, filterProperty) == WmiValue(0))
            return WmiConnection::propertyText(object, valueProperty);
    }
    return {};
}

bool isPresent(const WmiValue& value) {
    return !std::holds_alternative<std::monostate>(value);
}

} // namespace qv::uret::WmiQuery
