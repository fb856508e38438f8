#pragma once

#include "gp/values/Version.h"

#include <cstdint>
#include <utility>

namespace QV::SOUND {

class ItemFactory;

/// Which application creates sound data in this process. New presets, modules and application items record it.
class AuthoringInfo {
public:
    AuthoringInfo() = default;
    AuthoringInfo(std::uint32_t appId, GP::Version appVersion) : appId_(appId), appVersion_(std::move(appVersion)) {}

    /// 0 means none.
    std::uint32_t appId() const { return appId_; }
    GP::Version appVersion() const { return appVersion_; }

private:
    std::uint32_t appId_ = 0;
    GP::Version appVersion_;
};

/// The process-wide record. It is not locked: change it only while no other thread uses the library.
AuthoringInfo& authoringInfo();

/// The version of this library, which every written container records.
const GP::Version& libraryVersion();

/// Sets the authoring information and, unless it is null, the item factory. Always true.
/// A second call without `shutdownSound` in between is a programming error.
bool initSound(std::uint32_t appId, GP::Version appVersion, const ItemFactory* factory);

/// Forgets the authoring information. The item factory stays.
void shutdownSound();

bool isInitialised();

} // namespace QV::SOUND
