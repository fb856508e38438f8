#pragma once

#include "fxf/comp/ComponentAudio.h"
#include "fxfdelay/comp/ParameterTable.h"
#include "fxfdelay/dsp/FXFDelay.h"

#include <memory>
#include <vector>

namespace QV::FXFDELAY::COMP {

/// The delay's audio part: builds the parameter table, and keeps the host's list in step with Mode and Modulation.
///
/// A change of Time Mode or Sync makes the core rewrite Delay Time or Rate, but only once the DSP side has run, and
/// the host may save before that. So the same conversion is done here, as the switch is written, and its result follows
/// the switch into the mailbox, even when the switch stays as it was: the core must never get a value before the
/// switch that it was converted for, or it converts it once more. Writes of a switch and of its value take turns, or
/// two writers would each convert the value that they found, and the later value could land with the other's switch.
class FXFDelayAU final : public FXF::COMP::ComponentAudio<DSP::FXFDelay> {
public:
    FXFDelayAU(FXF::COMP::Component& component, AB::InterfaceBase& host);

    void onParameterChanged(FXF::COMP::ParameterBase& changed) override;
    bool parameterValueChanged(const FXF::COMP::ParameterBase& changed) override;

private:
    using ParameterBase = FXF::COMP::ParameterBase;

    void createParameters() override;
    void addRow(const ParameterRow& row);
    void writeJoint(ParameterBase& target, float normalized) override;
    ParameterBase& parameter(std::string_view identifier) const { return *findParameter(identifier); }

    void writeTimeMode(ParameterBase& timeMode, float value);
    void writeDelayTime(ParameterBase& delayTime, float value);
    void writeSync(ParameterBase& sync, ParameterBase& rate, float value);
    /// The value that a change of this switch converts; null for any other parameter.
    const ParameterBase* convertedWith(const ParameterBase& changed) const;

    void showChosenGroup(const ParameterBase& selector, std::span<const ShownWith::Mask> groups);

    std::vector<std::unique_ptr<FXF::COMP::ValueAdaptor<float>>> adaptors_;
    std::vector<std::unique_ptr<FXF::COMP::ValueAdaptor<bool>>> placeholderAdaptors_;
};

} // namespace QV::FXFDELAY::COMP
