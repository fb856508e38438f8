#include "sound/items/presets/Preset.h"

#include "sound/PropertyList.h"
#include "sound/items/ItemFactory.h"
#include "sound/items/subtrees/EncryptionItem.h"
#include "sound/records/VersionText.h"

namespace QV::SOUND {
namespace {

constexpr const char* appKey = "authoring-app";
constexpr const char* appVersionKey = "authoring-app-version";

} // namespace

Preset::Preset() {
    // Stored files have the content last, although its key is not the highest.
    attach(descriptionKey, createItem(TypeId::SoundInfoItem));
    attach(assignmentsKey, createItem(TypeId::ControllerAssignments));
    attach(contentKey, createContentHolding(TypeId::PresetChunkItem));
}

void Preset::getProperties(PropertyList& properties) const {
    properties.add("qv_factory_flag", isFactory);
    properties.add(appKey, authoringAppId);
    properties.add(appVersionKey, versionText(authoringAppVersion));
}

void Preset::setProperties(const PropertyList& properties) {
    properties.getUInt(appKey, authoringAppId);
    std::string version;
    properties.getText(appVersionKey, version);
    authoringAppVersion = GP::Version::parse(version);
}

Result Preset::writePayload(GP::Stream& stream, WriteContext&) {
    writeBool(stream, isFactory);
    stream.writeUInt32(authoringAppId);
    return successIf(writeVersion(stream, authoringAppVersion));
}

Result Preset::readPayload(const Payload& payload) {
    isFactory = readBool(payload.stream);
    authoringAppId = payload.stream.readUInt32();
    return successIf(readVersion(payload.stream, authoringAppVersion));
}

} // namespace QV::SOUND
