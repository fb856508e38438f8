#pragma once

#include "fxf/comp/StateMode.h"
#include "fxf/db/PresetManager.h"
#include "sound/Handles.h"

namespace QV::SOUND {
class Repository;
}

namespace QV::FXF::DB {

/// The manager of sound-container presets. It keeps the current preset's whole item tree, so that what the component
/// does not know of (the preset's id, its controller assignments) survives into projects and saved files.
class QVSPresetManager final : public PresetManager {
public:
    explicit QVSPresetManager(COMP::Component& component);
    ~QVSPresetManager() override;

    /// The application's first preset in the file.
    bool loadPresetFile(const std::filesystem::path& path) override { return loadPresetFileImpl(path, false, {}); }
    /// For a load that the host itself asks for: it is sent no controller assignments. The preset with that id, if
    /// the file has one.
    bool loadPresetFileKeepHost(const std::filesystem::path& path, const SOUND::Uuid& id) {
        return loadPresetFileImpl(path, true, id);
    }

    bool copyActiveSlotToOther() override;
    bool getState(GP::Stream& stream) override;
    bool setState(GP::Stream& stream) override;

private:
    /// The component's stream state, the entry record, the name and the changed mark. Empty until it is first filled.
    using SlotBuffer = std::vector<std::uint8_t>;
    struct RecordTail;

    bool loadPresetRow(const Preset& row) override { return loadPresetFileImpl(row.path, false, row.uuid); }
    bool writePresetFile(const std::filesystem::path& path) override;
    /// Puts the sound in the place of its preset in the file, and leaves the rest of the file as it was.
    bool writeOver(const std::filesystem::path& path);
    /// Whether the sound was loaded from the file, or stands for one of its presets.
    bool cameFrom(const std::filesystem::path& file) const;
    std::optional<SOUND::Uuid> savedPresetId() const override;
    /// Writes the file as a save over it would, without the preset, unless nothing else is left in it.
    Removal removeFromFile(const Preset& row) override;
    bool switchSlot() override;
    void pushControllerAssignments() override;

    /// The application's first preset in the file when it has none with that id.
    bool loadPresetFileImpl(const std::filesystem::path& path, bool keepHost, std::optional<SOUND::Uuid> id);
    /// The tree becomes the live one only if the component takes the preset.
    bool applyRepository(std::unique_ptr<SOUND::Repository> repository, SOUND::HPreset preset, COMP::StateMode mode);
    /// Made when the tree has none.
    SOUND::HPreset ownPreset();
    bool storeComponentState();
    static std::optional<RecordTail> readRecordTail(GP::Stream& stream, std::uint32_t recordVersion);
    /// Whether the sound differs from the listed preset that the entry names, as its file holds it now, whose values
    /// become the ones that the controls return to. Nothing for a preset that is not listed or cannot be read: the
    /// sound is not that preset, and the controls return to the defaults.
    std::optional<bool> compareWithPresetOf(const Preset& entry);

    /// A copy counts as loaded, with the mark that it had. A slot that is entered is compared with its preset, whose
    /// file may have changed meanwhile, or come from a project. One whose user preset was listed when it was filled
    /// names none once that preset has gone.
    enum class SlotUse { Copy, Enter, EnterListed };
    SlotBuffer captureSlot() const;
    bool applySlot(const SlotBuffer& slot, SlotUse use);
    /// The empty entry for a slot that holds none.
    Preset entryOfSlot(const SlotBuffer& slot) const;

    /// The file or project that the sound came from, with whatever else it holds, which is written back as it was.
    std::unique_ptr<SOUND::Repository> repository_;
    SOUND::HPreset preset_;           ///< The one in the tree that holds the sound.
    SlotBuffer otherSlot_;            ///< The active slot is the component itself.
    bool otherSlotWasListed_ = false; ///< Whether the user list had its preset when it was filled.
};

} // namespace QV::FXF::DB
