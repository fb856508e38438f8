#pragma once

#include <cstdint>

namespace QV::FXF::DB {

/// How a product stores its presets and its projects' state.
enum class PresetFormat : std::int32_t {
    SoundContainer = 0, ///< "qvfx" files
    PresetStandard = 1, ///< "zpxfx" files: RIFF with msgpack chunks
    None = 2,
};

} // namespace QV::FXF::DB
