#include "uret/identity/Identifiers.h"

#include "gp/machine/SystemInfo.h"
#include "gp/storage/WholeFile.h"
#include "gp/system/Paths.h"
#include "gp/text/Digest.h"
#include "gp/text/Text.h"
#include "gp/values/Uuid.h"
#include "uret/events/Json.h"
#include "uret/identity/WmiQuery.h"
#include "uret/settings/BuildSettings.h"
#include "uret/settings/ReporterSettings.h"

#include <algorithm>
#include <locale>

namespace qv::uret {

namespace GP = QV::GP;
using GP::WmiConnection;

namespace {

constexpr std::string_view unsetFirmwareUuid = "FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF";

std::string randomId() {
    return GP::uuidToString(GP::generateRandomUuid());
}

/// The name's case must not count, and neither must the host's locale.
std::string saltedHash(std::string name) {
    std::ranges::transform(name, name.begin(), [](char c) { return std::tolower(c, std::locale::classic()); });
    return GP::digestToHex(std::string(distinctIdSalt()) + name, GP::DigestKind::Sha256);
}

/// Groups the first 32 digits. Empty for the empty digest of a system that refuses the algorithm.
std::string inUuidForm(const std::string& digits) {
    if (digits.empty()) return {};
    return digits.substr(0, 8) + '-' + digits.substr(8, 4) + '-' + digits.substr(12, 4) + '-' + digits.substr(16, 4) +
           '-' + digits.substr(20, 12);
}

} // namespace

DistinctId distinctId() {
    const auto hashed = [](std::string kind, std::string name) {
        return DistinctId{std::move(kind), "UID" + saltedHash(std::move(name))};
    };
    if (auto account = readStoredText("Pathwell", "LastLoggedInUsername"); !account.empty())
        return hashed("user", account);
    if (auto account = readStoredText("Account", "Username"); !account.empty()) return hashed("user", account);
    if (auto stored = persistentId(distinctIdValue); !stored.empty()) return hashed("machine", stored);
    return hashed("random", randomId());
}

std::string_view distinctIdSalt() {
    return build::salt;
}

std::string persistentId(std::string_view name) {
    std::string id = readStoredText(sharedKey, name);
    if (!id.empty()) return id;

    id = readStoredText(ReporterSettings::instance().configurationKey(), name);
    if (id.empty()) id = name == machineIdValue ? hardwareMachineId() : randomId();
    return openForWriting(sharedKey).writeString(name, id) ? id : "";
}

std::string hardwareMachineId() {
    const std::string uuid = WmiQuery::firstValue(WmiConnection(WmiConnection::hardwareNamespace),
                                                  WmiConnection::productClass, "uuid", WmiQuery::isPresent);
    const bool usable = uuid.size() == unsetFirmwareUuid.size() && uuid != unsetFirmwareUuid;
    return usable ? inUuidForm(saltedHash(uuid)) : hashedHardwareId();
}

std::string hashedHardwareId() {
    const std::string source = GP::SystemInfo::modelIdentifier() + "; HD:" + diskSerialNumber();
    return inUuidForm(GP::digestToHex(source, GP::DigestKind::Md5));
}

std::string diskSerialNumber() {
    return std::string(GP::trimmed(WmiQuery::firstValueWhereZero(WmiConnection(WmiConnection::hardwareNamespace),
                                                                 WmiConnection::diskClass, "SerialNumber", "index")));
}

std::string accountId() {
    try {
        const std::string text = trackingJsonProvider()();
        return text.empty() ? "" : Json::parse(text).at("account-id").as_string();
    } catch (const std::exception&) {
        return {};
    }
}

std::string readTrackingJson() {
    return GP::readWholeFile(GP::Paths::publicDocumentsCompanyFolder() / "tracking.json").value_or("");
}

std::function<std::string()>& trackingJsonProvider() {
    static std::function<std::string()> provider = readTrackingJson;
    return provider;
}

} // namespace qv::uret
