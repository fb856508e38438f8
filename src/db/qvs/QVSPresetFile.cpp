#include "fxf/db/qvs/QVSPresetFile.h"

#include "fxf/db/PresetFiles.h"
#include "sound/ItemIterator.h"
#include "sound/Library.h"
#include "sound/Repository.h"
#include "sound/RepositoryFactory.h"
#include "sound/items/ItemFactory.h"

namespace QV::FXF::DB {

using PresetIterator = SOUND::ItemIterator<SOUND::HPreset>;

std::unique_ptr<SOUND::Repository> createRepository() {
    SOUND::setItemFactory(&SOUND::RepositoryFactory::instance());
    return std::make_unique<SOUND::Repository>();
}

SOUND::HPreset findOrCreatePreset(SOUND::Repository& repository) {
    const SOUND::HPreset first = PresetIterator(repository.root()).current();
    return first.isValid() ? first : repository.addPreset(repository.root());
}

SOUND::HPreset findOwnPreset(const SOUND::Repository& repository, const std::optional<SOUND::Uuid>& id) {
    const std::uint32_t ownApplication = SOUND::authoringInfo().appId();
    for (PresetIterator presets(repository.root()); presets.current().isValid(); presets.next()) {
        const SOUND::HPreset preset = presets.current();
        if (repository.presetAuthoringApp(preset) != ownApplication) continue;
        if (!id || *repository.itemUuid(preset) == *id) return preset;
    }
    return SOUND::HPreset();
}

SOUND::HPreset presetOfRow(const SOUND::Repository& repository, const std::optional<SOUND::Uuid>& id) {
    const SOUND::HPreset preset = findOwnPreset(repository, id);
    return preset.isValid() ? preset : findOwnPreset(repository);
}

SOUND::HPreset keepFirstOwnPreset(SOUND::Repository& repository) {
    const SOUND::HPreset first = findOwnPreset(repository);
    std::vector<SOUND::HPreset> others;
    const std::uint32_t ownApplication = SOUND::authoringInfo().appId();
    for (PresetIterator presets(repository.root()); presets.current().isValid(); presets.next())
        if (presets.current() != first && repository.presetAuthoringApp(presets.current()) == ownApplication)
            others.push_back(presets.current());
    for (const SOUND::HPreset& other : others)
        repository.removeItem(other);
    return first;
}

namespace {

/// Gives each of the application's presets the file's name, and answers whether any had another.
bool nameAfterFile(SOUND::Repository& repository, const std::string& name, std::uint32_t applicationId) {
    bool renamed = false;
    for (PresetIterator presets(repository.root()); presets.current().isValid(); presets.next()) {
        SOUND::SoundMetadata* metadata = repository.soundMetadata(presets.current());
        if (!metadata || repository.presetAuthoringApp(presets.current()) != applicationId) continue;
        renamed = renamed || metadata->soundName != name;
        metadata->soundName = name;
    }
    return renamed;
}

/// Like a save, under the file's lock and from the file as it is then, so that no save of another process is undone.
/// One that is under way says the right name itself.
void rewriteWithName(const std::filesystem::path& file, const std::string& name, std::uint32_t applicationId) {
    const auto lock = GP::ReplacementLock::acquire(file, std::chrono::milliseconds(0)).lock;
    const auto current = createRepository();
    if (lock && isSuccess(current->readFile(file)) && nameAfterFile(*current, name, applicationId))
        current->writeFile(file);
}

} // namespace

bool readQVSPresetEntry(const std::filesystem::path& file, std::vector<Preset>& rows, bool isFactory,
                        std::uint32_t applicationId) {
    const auto repository = createRepository();
    if (!isSuccess(repository->readFile(file))) return false;

    const std::string name = presetNameOf(file);
    bool mustRewrite = false;
    for (PresetIterator presets(repository->root()); presets.current().isValid(); presets.next()) {
        const SOUND::HPreset preset = presets.current();
        const SOUND::SoundMetadata* metadata = repository->soundMetadata(preset);
        if (!metadata || repository->presetAuthoringApp(preset) != applicationId) continue;

        const bool factory = isFactory || repository->isFactoryPreset(preset);
        if (metadata->soundName != name && !factory) mustRewrite = true;
        rows.push_back({.isFactory = factory,
                        .isEmpty = false,
                        .index = static_cast<std::uint32_t>(rows.size()),
                        .name = name,
                        .path = file,
                        .uuid = *repository->itemUuid(preset)});
    }
    // A link's name is not its target's, which may be a factory preset or have a row of its own.
    // A failure leaves the old file, and the row has the right name all the same.
    if (std::error_code ignored; mustRewrite && !is_symlink(file, ignored)) rewriteWithName(file, name, applicationId);
    return true;
}

} // namespace QV::FXF::DB
