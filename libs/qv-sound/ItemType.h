#pragma once

#include <compare>
#include <cstdint>

namespace QV::SOUND {

/// The word whose little-endian bytes are the four characters.
constexpr std::uint32_t storedTag(const char (&characters)[5]) {
    return static_cast<std::uint32_t>(characters[0] | characters[1] << 8 | characters[2] << 16 | characters[3] << 24);
}

/// Who defines a type id. Stored data may hold any value.
enum class Domain : std::uint32_t { Sound = storedTag("DSVQ") };

/// The classes of the sound domain. Stored data may hold any value.
enum class TypeId : std::uint32_t {
    Item = 1,
    Bank = 100,
    Preset = 101,
    BankContainer = 102,
    PresetContainer = 103,
    BinaryChunkItem = 104,
    Authorization = 106,
    SoundInfoItem = 108,
    PresetChunkItem = 109,
    ExternalFileReference = 110,
    Resources = 111,
    AudioSampleItem = 112,
    InternalResourceReferenceItem = 113,
    PictureItem = 114,
    SubtreeItem = 115,
    EncryptionItem = 116,
    AppSpecific = 117,
    RepositoryRoot = 118,
    AutomationParameters = 120,
    ControllerAssignments = 121,
    Module = 122,
    ModuleBank = 123,
};

/// Names an item class. A bare `TypeId` converts to the class of the sound domain.
struct ItemType {
    constexpr ItemType(TypeId typeId, Domain typeDomain = Domain::Sound) : id(typeId), domain(typeDomain) {}
    friend constexpr auto operator<=>(const ItemType&, const ItemType&) = default;

    TypeId id;
    Domain domain;
};

/// As a depth limit or a number of levels: all of them.
constexpr std::uint32_t unlimitedDepth = 0xFFFFFFFF;

} // namespace QV::SOUND
