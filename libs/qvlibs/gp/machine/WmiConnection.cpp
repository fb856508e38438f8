#include "gp/machine/WmiConnection.h"

#include "gp/text/Text.h"
#include "gp/text/Utf.h"
#include "platform/os/SystemFacts.h"

namespace QV::GP {
namespace {

WmiValue textValue(std::string_view text) {
    return text.empty() ? WmiValue() : WmiValue(utf8Sanitize(text));
}

std::vector<WmiObject> productRows() {
    const auto product = PLATFORM::computerProduct();
    if (!product) return {};
    std::string uuid = utf8Sanitize(product->uuid);
    toUpperUtf8(uuid);
    return {{{"Vendor", textValue(product->vendor)}, {"Name", textValue(product->name)}, {"UUID", textValue(uuid)}}};
}

std::vector<WmiObject> diskRows() {
    std::vector<WmiObject> rows;
    for (const std::string& serialNumber : PLATFORM::diskSerialNumbers()) {
        rows.push_back({{"Index", static_cast<std::int32_t>(rows.size())}, {"SerialNumber", textValue(serialNumber)}});
    }
    return rows;
}

} // namespace

WmiConnection::WmiConnection(std::string_view namespacePath)
    : connected_(equalsIgnoringAsciiCase(namespacePath, hardwareNamespace)) {}

std::vector<WmiObject> WmiConnection::instances(std::string_view className) const {
    if (connected_ && equalsIgnoringAsciiCase(className, productClass)) return productRows();
    if (connected_ && equalsIgnoringAsciiCase(className, diskClass)) return diskRows();
    return {};
}

WmiValue WmiConnection::property(const WmiObject& object, std::string_view name) {
    for (const auto& [heldName, value] : object) {
        if (equalsIgnoringAsciiCase(heldName, name)) return value;
    }
    return {};
}

std::string WmiConnection::propertyText(const WmiObject& object, std::string_view name) {
    const WmiValue value = property(object, name);
    const auto* text = std::get_if<std::string>(&value);
    return text ? *text : "";
}

std::map<std::string, std::string> WmiConnection::properties(const WmiObject& object,
                                                             const std::vector<std::string>& names) {
    std::map<std::string, std::string> texts;
    for (const std::string& name : names)
        texts.emplace(name, propertyText(object, name));
    return texts;
}

} // namespace QV::GP
