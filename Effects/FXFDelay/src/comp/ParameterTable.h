#pragma once

#include "fxf/comp/parameters/ParameterBase.h"

#include <cstdint>
#include <memory>
#include <span>

namespace QV::FXFDELAY::COMP {

inline constexpr int hostParameterCount = 19;

/// The styles or modulations under which the host sees a parameter. Each choice shows as many as its siblings, so
/// the host's list keeps its length.
namespace ShownWith {
enum Mask : std::uint32_t {
    Nothing = 0,
    Modern = 1 << 0,
    Vintage = 1 << 1,
    Diffusion = 1 << 2,
    ModulationOff = 1 << 3,
    Phaser = 1 << 4,
    Filter = 1 << 5,
    Everything = 1 << 6,

    AnyStyle = Modern | Vintage | Diffusion,
    AnyModulation = ModulationOff | Phaser | Filter,
    OffOrPhaser = ModulationOff | Phaser,
};
} // namespace ShownWith

struct ParameterRow {
    using AdaptorFactory = std::unique_ptr<FXF::COMP::ValueAdaptor<float>> (*)();

    FXF::COMP::ParameterDescription description;
    float defaultValue;
    ShownWith::Mask shownWith;
    /// Null for a placeholder: a switch that only fills a place in the host's list.
    AdaptorFactory makeAdaptor;
};

/// In creation order, which is the order that hosts store their automation against.
std::span<const ParameterRow> parameterTable();

} // namespace QV::FXFDELAY::COMP
