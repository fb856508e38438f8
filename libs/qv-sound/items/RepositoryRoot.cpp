#include "sound/items/RepositoryRoot.h"

#include "sound/Library.h"
#include "sound/PropertyList.h"

#include <fmt/format.h>

namespace QV::SOUND {
namespace {

constexpr unsigned majorShift = 20;
constexpr unsigned minorShift = 12;

constexpr const char* magicKey = "repository-magic";
constexpr const char* versionKey = "repository-version";
constexpr const char* typeKey = "repository-type";

std::uint32_t ownVersionWord() {
    const GP::Version& version = libraryVersion();
    return static_cast<std::uint32_t>(version.major << majorShift | version.minor << minorShift | version.patch);
}

} // namespace

RepositoryRoot::RepositoryRoot() : libraryVersionWord(ownVersionWord()) {}

RepositoryRoot::RepositoryRoot(const RepositoryRoot& other)
    : ItemClass(other), libraryVersionWord(other.libraryVersionWord), repositoryMagic(other.repositoryMagic),
      repositoryVersion(other.repositoryVersion), repositoryType(other.repositoryType) {}

void RepositoryRoot::getProperties(PropertyList& properties) const {
    properties.add("qvsound-major-version", libraryVersionWord >> majorShift & 0xFF);
    properties.add("qvsound-minor-version", libraryVersionWord >> minorShift & 0xFF);
    properties.add("qvsound-patch-version", libraryVersionWord & 0xFFF);
    properties.add(magicKey, repositoryMagic);
    properties.add(versionKey, repositoryVersion);
    properties.add(typeKey, repositoryType);
    properties.add("referenced-repository", referencedRepository.toText());
    if (const Uuid& id = referencedItemId; id != Uuid())
        properties.add("referenced-item-uuid",
                       fmt::format("{} {} {} {}", id.first, id.second, id.third, fmt::join(id.bytes, " ")));
}

void RepositoryRoot::setProperties(const PropertyList& properties) {
    properties.getUInt(magicKey, repositoryMagic);
    properties.getUInt(versionKey, repositoryVersion);
    repositoryType = 0;
    properties.getUInt(typeKey, repositoryType);
}

Result RepositoryRoot::writePayload(GP::Stream& stream, WriteContext&) {
    stream.writeUInt32(ownVersionWord());
    stream.writeUInt32(repositoryMagic);
    stream.writeUInt32(repositoryType);
    if (!referencedRepository.write(stream)) return Result::Failed;
    referencedItemId.write(stream);
    return Result::Success;
}

Result RepositoryRoot::readPayload(const Payload& payload) {
    libraryVersionWord = payload.stream.readUInt32();
    repositoryMagic = payload.stream.readUInt32();
    repositoryType = payload.stream.readUInt32();
    if (!referencedRepository.read(payload.stream)) return Result::Failed;
    referencedItemId = Uuid::read(payload.stream);
    return Result::Success;
}

} // namespace QV::SOUND
