/*
 * Stores a version as UTF-16 text behind a version word that belongs to the record, not to the
 * value.
 */
#include "sound/records/VersionText.h"

#include "gp/text/Text.h"
#include "sound/support/StreamAccess.h"

namespace QV::SOUND {
namespace {

constexpr std::uint32_t recordVersion = 1;

} // namespace

std::string versionText(const GP::Version& version) {
    return GP::asciiOnly(version.toString(5));
}

bool writeVersion(GP::Stream& stream, const GP::Version& version) {
    stream.writeUInt32(recordVersion);
    stream.writeUtf16String(versionText(version));
    return stream.ok();
}

bool readVersion(GP::Stream& stream, GP::Version& version) {
    if (stream.readUInt32() != recordVersion) return false;
    // The argument is replaced before the stream is checked, so it may have changed when the
    // answer is false.
    version = GP::Version::parse(stream.readUtf16String());
    return stream.ok();
}

} // namespace QV::SOUND
