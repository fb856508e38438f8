/*
 * Hides the item's children in the stored root while a write runs, so that they are stored inside
 * the subtree. After a write or a read they come back out only if the id is that of the running
 * application; otherwise they stay in the stored root.
 */
#include "sound/items/subtrees/AppSpecific.h"

#include "sound/records/VersionText.h"

namespace QV::SOUND {

AppSpecific::AppSpecific() {
    SubtreeItem::setCompressed(false);
}

AppSpecific::AppSpecific(const AppSpecific& other)
    : ItemClass(other), appId(other.appId), appVersion(other.appVersion) {
    // The base copy takes over the other item's flag but no packed bytes, so turning compression
    // off cannot be refused here.
    SubtreeItem::setCompressed(false);
}

void AppSpecific::onWriteBegin(GP::Stream& stream, WriteContext& context) {
    SubtreeItem::onWriteBegin(stream, context);
    collapseChildren();
}

void AppSpecific::onWriteEnd(GP::Stream& stream, WriteContext& context) {
    SubtreeItem::onWriteEnd(stream, context);
    revealOwnContent();
}

void AppSpecific::onReadEnd(GP::Stream& stream, ReadContext& context) {
    SubtreeItem::onReadEnd(stream, context);
    revealOwnContent();
}

Result AppSpecific::writePayload(GP::Stream& stream, WriteContext&) {
    stream.writeUInt32(appId);
    stream.writeUtf16String(versionText(appVersion));
    return Result::Success;
}

Result AppSpecific::readPayload(const Payload& payload) {
    appId = payload.stream.readUInt32();
    appVersion = GP::Version::parse(payload.stream.readUtf16String());
    return Result::Success;
}

void AppSpecific::revealOwnContent() {
    if (appId == authoringInfo().appId()) expandChildren();
}

} // namespace QV::SOUND
