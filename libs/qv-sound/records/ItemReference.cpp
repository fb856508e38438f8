/*
 * Reads a reference as a version word, a path whose form depends on that word, and a UUID.
 */
#include "sound/records/ItemReference.h"

#include "gp/storage/FileReference.h"
#include "gp/storage/Stream.h"
#include "gp/text/Utf.h"

namespace QV::SOUND {
namespace {

constexpr std::uint32_t fileReferenceVersion = 1;
constexpr std::uint32_t newestVersion = 2;

} // namespace

bool ItemReference::read(GP::Stream& stream) {
    const std::uint32_t version = stream.readUInt32();
    if (version > newestVersion) return false;
    path = readStoredPath(stream, version);
    itemId = Uuid::read(stream);
    // Checked once, after all the fields, so path and itemId are already overwritten when a
    // truncated record answers false.
    return stream.ok();
}

std::filesystem::path readStoredPath(GP::Stream& stream, std::uint32_t recordVersion) {
    if (recordVersion == fileReferenceVersion) return GP::readFileReference(stream).path;
    return GP::utf8ToPath(stream.readString());
}

} // namespace QV::SOUND
