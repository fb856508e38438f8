#pragma once

#include "fxf/db/PresetManager.h"

namespace QV::AB {
class Editor;
class InterfaceBase;
} // namespace QV::AB

namespace QV::FXF::APP {

/// What belongs together in one instance: the host interface, the component, its presets and its editor. UI thread.
class PresetHost {
public:
    PresetHost(AB::InterfaceBase& owner, COMP::Component& component);

    AB::InterfaceBase& owner() const { return owner_; }
    COMP::Component& component() const { return component_; }
    /// Null when the database has no preset format.
    DB::PresetManager* presetManager() const { return presetManager_.get(); }

    /// Null while there is none. An editor enters itself here, and takes itself out before it goes.
    AB::Editor* editor() const { return editor_; }
    void setEditor(AB::Editor* editor) { editor_ = editor; }

private:
    AB::InterfaceBase& owner_;
    COMP::Component& component_;
    const std::unique_ptr<DB::PresetManager> presetManager_;
    AB::Editor* editor_ = nullptr;
};

} // namespace QV::FXF::APP
