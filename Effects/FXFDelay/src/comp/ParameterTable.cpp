/*
 * Defines every parameter as a row of constant data: description, default, the choice it is shown
 * with, and a factory for the adaptor that ties it to the effect. FXFDelayAU::createParameters
 * goes through the rows twice, first adding each parameter with its adaptor and then setting the
 * defaults in the same order. Later the audio part uses a row's position and its mask to swap
 * groups in the host's list when Mode or Modulation changes. The order of the rows is therefore
 * part of what the host sees.
 */
#include "fxfdelay/comp/ParameterTable.h"

#include "fxf/comp/parameters/EffectAdaptors.h"
#include "fxfdelay/comp/DisplayTexts.h"
#include "fxfdelay/comp/ParameterIds.h"
#include "fxfdelay/dsp/FXFDelay.h"

#include <array>

namespace QV::FXFDELAY::COMP {

namespace {

using namespace FXF::COMP;
using namespace ShownWith;
namespace Id = ParameterId;
using Core = QV::DSP::DelayParam;
using Effect = DSP::FXFDelay;
using QV::DSP::unityGainValue;

// Returns the adaptor as its base type, so that all instances share one function signature and a
// row can hold any of them as a plain pointer. Nothing is created until addRow calls the factory.
template <typename Adaptor>
std::unique_ptr<ValueAdaptor<float>> make() {
    return std::make_unique<Adaptor>();
}

// The six templates from here on are the ways to bind a row. This one addresses a core parameter
// by its number at compile time, for values that the product sets.
template <Core id>
constexpr auto writes = &make<EffectValueChangeAdaptorIdx<Effect, id>>;
// For Time Mode, Delay Time and the two rates. The core itself rewrites the last three after a
// change of Time Mode or Sync.
template <Core id>
constexpr auto follows = &make<EffectValueChangeAdaptorDoubleIdx<Effect, id>>;
// For the rate LEDs, whose values come from the core.
template <Core id>
constexpr auto reads = &make<EffectGetValueAdaptorIdx<Effect, id>>;
// Binds to a setter of the effect in place of a core parameter; Stereo Mode has no getter in its
// row.
template <auto setter>
constexpr auto calls = &make<EffectValueChangeAdaptor<Effect, setter>>;
// The selectors and cut filters bound this way name a setter and the getter that belongs to it,
// and the two must be given as a pair.
template <auto setter, auto getter>
constexpr auto uses = &make<EffectValueChangeAdaptorDouble<Effect, setter, getter>>;
// For the level meters, which are only read.
template <auto getter>
constexpr auto asks = &make<EffectGetValueAdaptor<Effect, getter>>;

// Both switches carry the same name, so only the identifier tells the phaser's from the filter's.
constexpr ParameterDescription syncSwitch(std::string_view identifier) {
    return {.identifier = identifier, .name = "Sync", .formatter = formatOnOff, .isSwitch = true};
}

// A value for the editor to show. As it is not shown with Everything, addRow hides it from the
// host, and being a measurement it is not persisted.
constexpr ParameterRow indicator(std::string_view identifier, std::string_view name,
                                 ParameterRow::AdaptorFactory makeAdaptor) {
    return {{.identifier = identifier, .name = name, .formatter = formatPlain, .persisted = false},
            0.5f,
            Nothing,
            makeAdaptor};
}

// Based on bool so that it converts to the persisted flag, while the rows read as words.
enum Persistence : bool { Transient, Persisted };

// Fills a position in the host's list that has no control behind it; the null factory makes addRow
// bind it to the effect's dummy setter. The fillers keep the groups equal in size: Filter has six
// rows, Phaser four and the two shared fillers, and Modulation Off those two and four more. The
// three styles have three rows each. A row added to one group needs a counterpart in its siblings,
// or the list changes length with the choice.
constexpr ParameterRow placeholder(std::string_view identifier, Mask shownWith, Persistence persistence) {
    return {{.identifier = identifier, .name = "-", .formatter = formatDash, .persisted = persistence},
            0,
            shownWith,
            nullptr};
}

// clang-format off
constexpr auto table = std::to_array<ParameterRow>({
    // identifier, name, text, steps                                    default         shown with  binding
    {{Id::timeMode,          "Time Mode",   formatTimeMode, 4},         1,              Everything, follows<Core::TimeMode>},
    {{Id::delayTime,         "Delay Time",  formatDelayTimeParameter},  0.25f,          Everything, follows<Core::Time>},
    {{Id::mix,               "Mix",         formatMix},                 0.5f,           Everything, writes<Core::Mix>},
    {{Id::feedback,          "Feedback",    formatFeedback},            0,              Everything, writes<Core::Feedback>},
    {{Id::stereoMode,        "Stereo Mode", formatStereoMode, 3},       0,              Everything, calls<&Effect::setStereoMode>},
    placeholder("D33", Everything, Transient),
    {{Id::input,             "In",          formatLevel},               unityGainValue, Everything, writes<Core::InputGain>},
    {{Id::output,            "Out",         formatLevel},               unityGainValue, Everything, writes<Core::OutputGain>},

    {{Id::style,             "Mode",        formatStyle, 3},            0,    Everything, uses<&Effect::setStyle, &Effect::getStyle>},
    {{Id::saturation,        "Saturation",  formatSaturation},          0,    Modern,     writes<Core::Saturation>},
    {{Id::modernLowCut,      "LoCut",       formatLowCut},              0,    Modern,     uses<&Effect::setModernLowCut, &Effect::getModernLowCut>},
    {{Id::modernHighCut,     "HiCut",       formatHighCut},             1,    Modern,     uses<&Effect::setModernHighCut, &Effect::getModernHighCut>},
    {{Id::quality,           "Quality",     formatQuality, 4},          1,    Vintage,    writes<Core::VintageQuality>},
    {{Id::vintageLowCut,     "LoCut",       formatLowCut},              0,    Vintage,    uses<&Effect::setVintageLowCut, &Effect::getVintageLowCut>},
    {{Id::vintageHighCut,    "HiCut",       formatHighCut},             1,    Vintage,    uses<&Effect::setVintageHighCut, &Effect::getVintageHighCut>},
    {{Id::diffusionAmount,   "Amount",      formatAmount},              0.5f, Diffusion,  writes<Core::DiffusionAmount>},
    {{Id::diffusionSize,     "Size",        formatSize},                0.5f, Diffusion,  writes<Core::DiffusionSize>},
    {{Id::diffusionMovement, "Movement",    formatTenths},              0.5f, Diffusion,  writes<Core::DiffusionModulation>},

    {{Id::modulation,        "Modulation",  formatModulation, 3},       0,    Everything, uses<&Effect::setModulationMode, &Effect::getModulationMode>},
    {{Id::phaserDepth,       "Depth",       formatTenths},              0.5f, Phaser,     writes<Core::PhaserMix>},
    {{Id::phaserFeedback,    "Ph Fbk",      formatPhaserFeedback, 6},   0.5f, Phaser,     writes<Core::PhaserFeedback>},
    {syncSwitch(Id::phaserSync),                                        0,    Phaser,     writes<Core::PhaserSync>},
    {{Id::phaserRate,        "Rate",        formatPhaserRate},          0.5f, Phaser,     follows<Core::PhaserRate>},
    placeholder("D34", OffOrPhaser, Transient),
    placeholder("D35", OffOrPhaser, Transient),
    {{Id::filterCutoff,      "Cutoff",      formatCutoff},              0.5f, Filter,     writes<Core::FilterCutoff>},
    {{Id::filterDepth,       "Depth",       formatTenths},              0.5f, Filter,     writes<Core::FilterDepth>},
    {syncSwitch(Id::filterSync),                                        0,    Filter,     writes<Core::FilterSync>},
    {{Id::filterRate,        "Rate",        formatFilterRate},          0.5f, Filter,     follows<Core::FilterRate>},
    {{Id::filterMode,        "Flt Mode",    formatFilterMode, 3},       0,    Filter,     uses<&Effect::setFilterMode, &Effect::getFilterMode>},
    {{Id::filterResonance,   "Resonance",   formatResonance, 3},        0,    Filter,     uses<&Effect::setFilterResonance, &Effect::getFilterResonance>},
    placeholder("D36", ModulationOff, Persisted),
    placeholder("D37", ModulationOff, Persisted),
    placeholder("D38", ModulationOff, Persisted),
    placeholder("D39", ModulationOff, Persisted),

    indicator(Id::phaserRateLed, "Rate LED",          reads<Core::PhaserRateIndicator>),
    indicator(Id::filterRateLed, "Rate LED",          reads<Core::FilterRateIndicator>),
    indicator(Id::inputLevel,    "Input Level Mono",  asks<&Effect::getInputMeterMono>),
    indicator(Id::outputLevel,   "Output Level Mono", asks<&Effect::getOutputMeterMono>),
});
// clang-format on

} // namespace

// The table is a compile-time constant, so the span stays valid for as long as the library is
// loaded and can be read at any time, even during static initialisation. An index into it is the
// position that FXFDelayAU puts in its sets for the host's list.
std::span<const ParameterRow> parameterTable() {
    return table;
}

} // namespace QV::FXFDELAY::COMP
