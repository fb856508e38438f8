#pragma once

namespace QV::FXF::COMP {

/// What a component's state is saved for, or loaded from.
enum class StateMode {
    Host = 0,        ///< The host's project: includes the view size.
    Preset = 1,      ///< Loads only what loads from presets, and leaves the component unchanged in the user's eyes.
    CompareSlot = 2, ///< Every persisted parameter and nothing else.
};

} // namespace QV::FXF::COMP
