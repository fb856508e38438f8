/*
 * Builds three keyed group items and routes each added child to the first group whose member type
 * it matches. The same table drives construction, routing and the counts, so a new kind of
 * resource needs one more row.
 */
#include "sound/items/resources/Resources.h"

#include "sound/PropertyList.h"
#include "sound/items/ItemFactory.h"

#include <array>

namespace QV::SOUND {
namespace {

struct Group {
    std::uint32_t key;
    TypeId memberType;
    const char* countName;
};

/// Pictures come before binary chunks, because a picture is one too.
constexpr std::array<Group, 3> groups{{
    {Resources::groupSamples, TypeId::AudioSampleItem, "num-samples"},
    {Resources::groupPictures, TypeId::PictureItem, "num-pictures"},
    {Resources::groupBinaries, TypeId::BinaryChunkItem, "num-generic-binaries"},
}};

} // namespace

Resources::Resources() {
    for (const Group& group : groups)
        attach(group.key, createItem(TypeId::Item));
}

bool Resources::addChild(std::unique_ptr<Item>&& child) {
    for (const Group& group : groups) {
        if (!child || !child->isA(group.memberType)) continue;
        // The first match decides. A picture whose group is missing is refused, although it would
        // also match the binary group.
        Item* const holder = childWithKey(group.key);
        return holder && holder->addChild(std::move(child));
    }
    // Reached for a null child and for one that matches no group.
    return false;
}

void Resources::getProperties(PropertyList& properties) const {
    for (const Group& group : groups) {
        const Item* holder = childWithKey(group.key);
        properties.add(group.countName, holder ? holder->childCount() : 0);
    }
}

} // namespace QV::SOUND
