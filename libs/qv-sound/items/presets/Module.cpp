#include "sound/items/presets/Module.h"

#include "sound/items/ItemFactory.h"
#include "sound/items/subtrees/EncryptionItem.h"
#include "sound/records/VersionText.h"

namespace QV::SOUND {

Module::Module() {
    attach(descriptionKey, createItem(TypeId::SoundInfoItem));
    attach(contentKey, createContentHolding(TypeId::BinaryChunkItem));
}

Result Module::writePayload(GP::Stream& stream, WriteContext&) {
    stream.writeUInt32(appId);
    writeVersion(stream, appVersion);
    stream.writeUInt32(moduleNumber);
    return Result::Success;
}

Result Module::readPayload(const Payload& payload) {
    appId = payload.stream.readUInt32();
    if (!readVersion(payload.stream, appVersion)) return Result::Failed;
    moduleNumber = payload.stream.readUInt32();
    return Result::Success;
}

} // namespace QV::SOUND
