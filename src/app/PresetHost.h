#pragma once

namespace QV::AB {
class Editor;
class InterfaceBase;
} // namespace QV::AB

namespace QV::GP {
class Stream;
}

namespace QV::FXF::COMP {
class Component;
}

namespace QV::FXF::APP {

/// What belongs together in one instance: the host interface, the component, its presets and its editor. UI thread.
class PresetHost {
public:
    PresetHost(AB::InterfaceBase& owner, COMP::Component& component);

    AB::InterfaceBase& owner() const { return owner_; }
    COMP::Component& component() const { return component_; }

    /// Null while there is none. An editor enters itself here, and takes itself out before it goes.
    AB::Editor* editor() const { return editor_; }
    void setEditor(AB::Editor* editor) { editor_ = editor; }

    /// The instance's state record, which follows the header of the host's chunk.
    bool writeState(GP::Stream& stream);
    bool readState(GP::Stream& stream);

private:
    AB::InterfaceBase& owner_;
    COMP::Component& component_;
    AB::Editor* editor_ = nullptr;
};

} // namespace QV::FXF::APP
