/*
 * Makes items from one constant table with an entry for each class it knows. `create` looks a type
 * up there to make an ordinary item, while `createGeneric` searches it for a class that an unknown
 * item's frames build on, and wraps the item as that. Whatever the table does not cover goes on to
 * the base class `ItemFactory`.
 */
#include "sound/RepositoryFactory.h"

#include "sound/items/GenericItem.h"
#include "sound/items/RepositoryRoot.h"
#include "sound/items/banks/Bank.h"
#include "sound/items/banks/BankContainer.h"
#include "sound/items/banks/ModuleBank.h"
#include "sound/items/banks/PresetContainer.h"
#include "sound/items/presets/AutomationParameters.h"
#include "sound/items/presets/ControllerAssignments.h"
#include "sound/items/presets/Module.h"
#include "sound/items/presets/Preset.h"
#include "sound/items/presets/PresetChunkItem.h"
#include "sound/items/presets/SoundInfoItem.h"
#include "sound/items/resources/AudioSampleItem.h"
#include "sound/items/resources/ExternalFileReference.h"
#include "sound/items/resources/InternalResourceReferenceItem.h"
#include "sound/items/resources/PictureItem.h"
#include "sound/items/resources/Resources.h"
#include "sound/items/subtrees/AppSpecific.h"
#include "sound/items/subtrees/EncryptionItem.h"

#include <algorithm>
#include <array>
#include <span>

namespace QV::SOUND {
namespace {

// The two creators are plain function pointers, which the lambdas below convert to because they
// capture nothing. That lets the whole table be a compile-time constant.
struct KnownClass {
    ItemType type;
    std::span<const TypeId> classChain;
    std::unique_ptr<Item> (*create)();
    std::unique_ptr<Item> (*createGeneric)(FrameChain);
};

// Asks of `T` a `classTypeId`, a `classChain` and a default constructor, and that `GenericItem<T>`
// can be made from a frame chain. A class is found by this factory only once it is in the list
// below.
template <class T>
constexpr KnownClass known{
    T::classTypeId,
    T::classChain,
    []() -> std::unique_ptr<Item> { return std::make_unique<T>(); },
    [](FrameChain chain) -> std::unique_ptr<Item> { return std::make_unique<GenericItem<T>>(std::move(chain)); },
};

/// An unknown item is wrapped as the first of these whose frames its chain ends in, which need not be the most derived.
constexpr std::array knownClasses{
    known<Preset>,
    known<Bank>,
    known<BankContainer>,
    known<PresetContainer>,
    known<PresetChunkItem>,
    known<BinaryChunkItem>,
    known<Authorization>,
    known<SoundInfoItem>,
    known<ExternalFileReference>,
    known<Resources>,
    known<InternalResourceReferenceItem>,
    known<AudioSampleItem>,
    known<PictureItem>,
    known<SubtreeItem>,
    known<EncryptionItem>,
    known<AppSpecific>,
    known<RepositoryRoot>,
    known<AutomationParameters>,
    known<ControllerAssignments>,
    known<Module>,
    known<ModuleBank>,
};

} // namespace

const RepositoryFactory& RepositoryFactory::instance() {
    static const RepositoryFactory factory;
    return factory;
}

std::unique_ptr<Item> RepositoryFactory::create(ItemType type) const {
    // Compares id and domain together, so a known number under a foreign domain is no match.
    const auto found = std::ranges::find(knownClasses, type, &KnownClass::type);
    return found != knownClasses.end() ? found->create() : ItemFactory::create(type);
}

std::unique_ptr<Item> RepositoryFactory::createGeneric(FrameChain chain) const {
    // The chain is moved from only on the match that ends the loop, so later candidates and the
    // fallback still see it whole.
    for (const KnownClass& candidate : knownClasses)
        if (endsInFramesOf(chain, candidate.classChain)) return candidate.createGeneric(std::move(chain));
    return ItemFactory::createGeneric(std::move(chain));
}

} // namespace QV::SOUND
