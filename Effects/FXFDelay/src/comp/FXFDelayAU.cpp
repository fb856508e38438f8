#include "fxfdelay/comp/FXFDelayAU.h"

#include "dsp/delay/NoteValues.h"
#include "dsp/modulation/SyncHelper.h"
#include "fxfdelay/Choices.h"
#include "fxfdelay/comp/ParameterIds.h"

#include <algorithm>
#include <array>

namespace QV::FXFDELAY::COMP {

namespace {

using FXF::COMP::HostParameterList;
using QV::DSP::NoteValues;
using QV::DSP::TimeMode;

constexpr std::array styleGroups{ShownWith::Modern, ShownWith::Vintage, ShownWith::Diffusion};
constexpr std::array modulationGroups{ShownWith::ModulationOff, ShownWith::Phaser, ShownWith::Filter};

HostParameterList::Set positionsShownWith(ShownWith::Mask choice) {
    HostParameterList::Set positions = 0;
    const auto table = parameterTable();
    for (std::size_t position = 0; position < table.size(); ++position)
        if ((table[position].shownWith & choice) != 0) positions |= HostParameterList::setOf(position);
    return positions;
}

/// The Delay Time that the core settles on: a note too long for its lines is lowered.
float settledTime(float value, TimeMode mode, double bpm) {
    if (mode == TimeMode::Free) return value;
    return NoteValues::valueWithin(NoteValues(mode, bpm).fitting(NoteValues::noteAt(value)), value);
}

/// The Delay Time after a change of mode: the same duration to and from milliseconds, else the same note.
float convertedTime(float value, TimeMode from, TimeMode to, double bpm) {
    using QV::DSP::longestFreeDelayMs;
    if (from == TimeMode::Free) return NoteValues::centreOf(NoteValues(to, bpm).nearest(value * longestFreeDelayMs));

    const int note = NoteValues::noteAt(value);
    if (to != TimeMode::Free) return NoteValues::centreOf(NoteValues(to, bpm).fitting(note));
    return std::min(static_cast<float>(NoteValues(from, bpm).timeMs(note)) / longestFreeDelayMs, 1.0f);
}

/// What the conversions of a switch's writes tell apart.
constexpr FXF::COMP::JointWrites<FXF::COMP::ParameterBase>::Positions timeModePositions{
    QV::DSP::timeModeCount, [](float value) { return static_cast<int>(QV::DSP::timeModeOf(value)); },
    [](int position) { return QV::DSP::valueOf(static_cast<TimeMode>(position)); }};
constexpr FXF::COMP::JointWrites<FXF::COMP::ParameterBase>::Positions syncPositions{
    2, [](float value) { return isSyncOn(value) ? 1 : 0; }, [](int position) { return static_cast<float>(position); }};

} // namespace

FXFDelayAU::FXFDelayAU(FXF::COMP::Component& component, AB::InterfaceBase& host)
    : ComponentAudio(component, host, hostParameterCount) {}

void FXFDelayAU::createParameters() {
    effect().applyFixedSettings();
    for (const ParameterRow& row : parameterTable())
        addRow(row);
    // Each switch with the value converted for it, and each value with the switch that decides its meaning.
    joinWrites(parameter(ParameterId::timeMode), parameter(ParameterId::delayTime), timeModePositions);
    joinWrites(parameter(ParameterId::phaserSync), parameter(ParameterId::phaserRate), syncPositions);
    joinWrites(parameter(ParameterId::filterSync), parameter(ParameterId::filterRate), syncPositions);
    // Only now, as a parameter's change may concern one further down. Those of Mode and Modulation build the host list.
    for (const ParameterRow& row : parameterTable())
        parameter(row.description.identifier).setValueAndDefault(row.defaultValue);
}

void FXFDelayAU::addRow(const ParameterRow& row) {
    using Placeholder = FXF::COMP::EffectValueChangeAdaptor<DSP::FXFDelay, &DSP::FXFDelay::setDummy, bool>;

    FXF::COMP::ParameterDescription description = row.description;
    description.hostVisible = row.shownWith == ShownWith::Everything;
    if (row.makeAdaptor) {
        addParameter(description, *adaptors_.emplace_back(row.makeAdaptor()));
    } else {
        addParameter(description, *placeholderAdaptors_.emplace_back(std::make_unique<Placeholder>()));
    }
}

void FXFDelayAU::writeJoint(ParameterBase& target, float normalized) {
    const std::string_view identifier = target.identifier();
    if (identifier == ParameterId::timeMode) {
        writeTimeMode(target, normalized);
    } else if (identifier == ParameterId::delayTime) {
        writeDelayTime(target, normalized);
    } else if (identifier == ParameterId::phaserSync) {
        writeSync(target, parameter(ParameterId::phaserRate), normalized);
    } else if (identifier == ParameterId::filterSync) {
        writeSync(target, parameter(ParameterId::filterRate), normalized);
    } else {
        postToDsp(target, normalized);
    }
}

void FXFDelayAU::writeTimeMode(ParameterBase& timeMode, float value) {
    ParameterBase& delayTime = parameter(ParameterId::delayTime);
    // Read first: once the mode is posted, the time may show the core's own conversion at any moment.
    const float oldTime = delayTime.getPostedValue();
    const TimeMode oldMode = QV::DSP::timeModeOf(timeMode.getPostedValue());
    const TimeMode newMode = QV::DSP::timeModeOf(value);

    postToDsp(timeMode, value);
    postToDsp(delayTime, newMode != oldMode ? convertedTime(oldTime, oldMode, newMode, effect().tempo()) : oldTime);
}

void FXFDelayAU::writeDelayTime(ParameterBase& delayTime, float value) {
    const TimeMode mode = QV::DSP::timeModeOf(parameter(ParameterId::timeMode).getPostedValue());
    postToDsp(delayTime, knowsHostTempo() ? settledTime(value, mode, effect().tempo()) : value);
}

void FXFDelayAU::writeSync(ParameterBase& sync, ParameterBase& rate, float value) {
    const bool wasOn = isSyncOn(sync.getPostedValue());
    const float oldRate = rate.getPostedValue();
    QV::DSP::SyncHelper lfo;
    lfo.setTempo(effect().tempo());
    lfo.setSync(wasOn);
    lfo.setValue(oldRate);
    lfo.setSync(isSyncOn(value));

    postToDsp(sync, value);
    postToDsp(rate, lfo.isSync() != wasOn ? static_cast<float>(lfo.value()) : oldRate);
}

const FXF::COMP::ParameterBase* FXFDelayAU::convertedWith(const ParameterBase& changed) const {
    const std::string_view identifier = changed.identifier();
    if (identifier == ParameterId::timeMode) return &parameter(ParameterId::delayTime);
    if (identifier == ParameterId::phaserSync) return &parameter(ParameterId::phaserRate);
    if (identifier == ParameterId::filterSync) return &parameter(ParameterId::filterRate);
    return nullptr;
}

// Hosts that re-read no value on a display update would go on showing the old one. The converted value goes without a
// gesture of its own, so that a host records it only where it records every value, as in a write pass. A switch that
// the host writes itself is not followed so: that may be its automation playing, which would then record a lane that
// nobody touched.
bool FXFDelayAU::parameterValueChanged(const ParameterBase& changed) {
    const bool told = ComponentAudio::parameterValueChanged(changed);
    if (const ParameterBase* converted = told ? convertedWith(changed) : nullptr)
        ComponentAudio::parameterValueChanged(*converted);
    return told;
}

void FXFDelayAU::onParameterChanged(ParameterBase& changed) {
    const std::string_view identifier = changed.identifier();
    if (identifier == ParameterId::style) {
        showChosenGroup(changed, styleGroups);
    } else if (identifier == ParameterId::modulation) {
        showChosenGroup(changed, modulationGroups);
    } else if (identifier == ParameterId::timeMode || identifier == ParameterId::phaserSync ||
               identifier == ParameterId::filterSync) {
        // They change the text of another parameter.
        requestHostUpdate();
    } else if (identifier == ParameterId::delayTime) {
        changed.adoptDspValue();
    }
}

void FXFDelayAU::showChosenGroup(const ParameterBase& selector, std::span<const ShownWith::Mask> groups) {
    HostParameterList::Set candidates = 0;
    for (const ShownWith::Mask group : groups)
        candidates |= positionsShownWith(group);

    // Looks again afterwards: of two threads that move the selector together, either may be the last to get here.
    const auto chosen = [&] { return groups[choiceOf<std::size_t>(selector.getNormalizedValue())]; };
    for (ShownWith::Mask shown = ShownWith::Nothing; shown != chosen();) {
        shown = chosen();
        showToHost(positionsShownWith(shown), candidates);
    }
}

} // namespace QV::FXFDELAY::COMP
