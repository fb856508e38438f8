#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qv::uret {

inline constexpr std::string_view machineIdValue = "uret-machine-id";
inline constexpr std::string_view distinctIdValue = "uret-distinct-id";

struct DistinctId {
    std::string kind; ///< What was hashed: "user", "machine" or "random".
    std::string id;
};

/// A salted hash of the account name that another of the maker's applications has left, else of a stored random id,
/// else of one that holds for this call only.
DistinctId distinctId();
std::string_view distinctIdSalt();

/// The identifier that the maker's products share under that registry name. It is made on first use: from the hardware
/// for `machineIdValue`, else at random. Empty when it cannot be stored.
std::string persistentId(std::string_view name);

/// In the form of a UUID: a salted hash of the firmware's, which never leaves the machine, or else `hashedHardwareId`.
std::string hardwareMachineId();
/// In the form of a UUID: a hash of the model and the first disk's serial number.
std::string hashedHardwareId();
std::string diskSerialNumber();

/// From the file that the maker's product manager leaves in the public documents; empty without one.
std::string accountId();
std::string readTrackingJson();
/// How `accountId` gets that file's text: `readTrackingJson`, unless it is replaced before the reporter starts.
std::function<std::string()>& trackingJsonProvider();

} // namespace qv::uret
