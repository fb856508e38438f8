/*
 * Keeps the derived parts of a description in step while it is edited, and stores and loads it by
 * way of a temporary `SoundInfo`.
 */
#include "sound/metadata/SoundMetadata.h"

#include "sound/Library.h"
#include "sound/metadata/SoundInfo.h"

#include <algorithm>
#include <bit>

namespace QV::SOUND {

// Flags 6 have one zero bit below the lowest set one, which gives kind 2. Flags 0 count 32 zeros
// and flags 16 count 4; both results lie above the last kind and become none.
SoundKind kindOfFlags(std::uint32_t deviceTypeFlags) {
    const SoundKind kind{std::countr_zero(deviceTypeFlags) + 1};
    return kind <= SoundKind::FourthDevice ? kind : SoundKind::None;
}

void SoundMetadata::addType(const std::string& type) {
    attributeTable.try_emplace(type);
}

void SoundMetadata::addSubtype(const std::string& type, const std::string& subtype) {
    attributeTable[type].try_emplace(subtype);
}

void SoundMetadata::addAttributeValue(const std::string& type, const std::string& subtype, const std::string& value) {
    attributeTable[type][subtype].insert(value);
}

void SoundMetadata::setBankPath(std::vector<std::string> path) {
    path.resize(std::min(path.size(), maxBankPathLength));
    // A path of "A", "", "B" keeps only "A". Without an empty entry nothing is erased.
    path.erase(std::ranges::find(path, ""), path.end());
    bankPath = std::move(path);
}

void SoundMetadata::setFlags(std::uint32_t flags) {
    deviceTypeFlags = flags;
    kind = kindOfFlags(flags);
}

Result SoundMetadata::write(GP::Stream& stream) {
    writerVersion = libraryVersion();
    // Only ever raised: a minimum above the library's version stays.
    if (minimumVersion < writerVersion) minimumVersion = GP::Version::parse(writerVersion.toString(3));
    return SoundInfo::fromMetadata(*this).write(stream);
}

Result SoundMetadata::read(GP::Stream& stream) {
    SoundInfo info;
    const Result result = info.read(stream);
    if (isSuccess(result)) *this = info.toMetadata();
    return result;
}

} // namespace QV::SOUND
