#pragma once

#include "fxf/comp/StateMode.h"
#include "fxf/db/PresetManager.h"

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

    bool loadPresetFile(const std::filesystem::path& path) override { return loadPresetFileImpl(path, false); }
    /// For a load that the host itself asks for: it is sent no controller assignments.
    bool loadPresetFileKeepHost(const std::filesystem::path& path) { return loadPresetFileImpl(path, true); }

    bool copyActiveSlotToOther() override;
    bool getState(GP::Stream& stream) override;
    bool setState(GP::Stream& stream) override;

private:
    /// The component's stream state, the entry record, the name and the changed mark. Empty until it is first filled.
    using SlotBuffer = std::vector<std::uint8_t>;

    bool writePresetFile(const std::filesystem::path& path) override;
    bool switchSlot() override;
    void pushControllerAssignments() override;

    bool loadPresetFileImpl(const std::filesystem::path& path, bool keepHost);
    /// The tree becomes the live one only if the component takes its preset.
    bool applyRepository(std::unique_ptr<SOUND::Repository> repository, COMP::StateMode mode);
    bool storeComponentState();
    bool readSlotsAndEntry(GP::Stream& stream, std::uint32_t recordVersion);

    SlotBuffer captureSlot() const;
    bool applySlot(const SlotBuffer& slot);

    std::unique_ptr<SOUND::Repository> repository_;
    SlotBuffer otherSlot_; ///< The active slot is the component itself.
};

} // namespace QV::FXF::DB
