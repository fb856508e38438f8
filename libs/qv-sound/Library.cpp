/*
 * Keeps the process-wide authoring record and the flag that pairs `initSound` with
 * `shutdownSound`.
 */
#include "sound/Library.h"

#include "gp/runtime/Assertion.h"
#include "sound/items/ItemFactory.h"

namespace QV::SOUND {
namespace {

bool initialised = false;

} // namespace

AuthoringInfo& authoringInfo() {
    static AuthoringInfo info;
    return info;
}

const GP::Version& libraryVersion() {
    static const GP::Version version = GP::Version::parse("1.7.14");
    return version;
}

bool initSound(std::uint32_t appId, GP::Version appVersion, const ItemFactory* factory) {
    // The flag of an earlier call stays set until `shutdownSound` clears it, so a repeated call
    // ends up here before the record or the factory is changed.
    if (initialised) GP::Assertion::fail("libs\\qv-sound\\src\\Init_SOUND", 48);
    authoringInfo() = {appId, std::move(appVersion)};
    if (factory) setItemFactory(factory);
    initialised = true;
    return true;
}

void shutdownSound() {
    initialised = false;
    authoringInfo() = {};
}

bool isInitialised() {
    return initialised;
}

} // namespace QV::SOUND
