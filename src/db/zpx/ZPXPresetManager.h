#pragma once

#include "fxf/comp/StateMode.h"
#include "fxf/db/PresetManager.h"
#include "fxf/db/value/PresetValueMap.h"

namespace QV::FXF::DB {

struct ZPXPresetFile;

/// The manager of preset-standard presets. Everything it keeps and stores is a value tree; its state record is one
/// msgpack map.
class ZPXPresetManager final : public PresetManager {
public:
    explicit ZPXPresetManager(COMP::Component& component) : PresetManager(component) {}

    bool loadPresetFile(const std::filesystem::path& path) override;
    bool copyActiveSlotToOther() override;
    bool getState(GP::Stream& stream) override;
    bool setState(GP::Stream& stream) override;

private:
    /// One compare slot. The component refuses the state of one that was never filled.
    struct SlotRecord {
        PresetValue state = PresetNil{};
        Preset entry{};
        bool changed = false;
        bool wasListed = false; ///< Whether the user list had its preset when it was filled.
    };

    bool writePresetFile(const std::filesystem::path& path) override;
    bool switchSlot() override;
    void pushControllerAssignments() override;

    static PresetValueMap metadataFor(const std::string& name);
    bool packComponentState(ZPXPresetFile& file) const;

    std::optional<SlotRecord> captureSlot(COMP::StateMode mode) const;
    bool applySlot(const SlotRecord& slot, COMP::StateMode mode);
    static PresetValueMap slotToMap(const SlotRecord& slot);
    static std::optional<SlotRecord> slotFromMap(const PresetValueMap* map);

    SlotRecord cachedSlot_; ///< The active slot is the component itself.
    PresetValueMap controllerMaps_;
};

} // namespace QV::FXF::DB
