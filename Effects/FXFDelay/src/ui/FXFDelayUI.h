/*
 * Gives QML one object for each parameter that has a control or a display. Each object is created
 * by a member initializer through the base class's add(), under an id from ParameterId, and is
 * exposed as a property. The properties are CONSTANT because the pointers never change; what
 * changes is the state inside the objects. QML finds the properties by their names, so renaming
 * one breaks the bindings that use it.
 */
#pragma once

#include "fxf/qt/QComponentUI.h"
#include "fxf/qt/parameters/QBoolParameterUI.h"
#include "fxf/qt/parameters/QFloatParameterUI.h"
#include "fxf/qt/parameters/QFloatROParameterUI.h"
#include "fxf/qt/parameters/QIntFloatParameterUI.h"
#include "fxfdelay/comp/ParameterIds.h"

namespace QV::FXFDELAY::COMP {

/// The delay as QML sees it: one object for each parameter that has a control.
class FXFDelayUI final : public FXF::COMP::QComponentUI {
    Q_OBJECT
    Q_PROPERTY(QV::FXF::COMP::QFloatParameterUI* paramInput MEMBER input_ CONSTANT)
    Q_PROPERTY(QV::FXF::COMP::QFloatParameterUI* paramOutput MEMBER output_ CONSTANT)
    Q_PROPERTY(QV::FXF::COMP::QFloatParameterUI* paramMix MEMBER mix_ CONSTANT)
    Q_PROPERTY(QV::FXF::COMP::QFloatParameterUI* paramFeedback MEMBER feedback_ CONSTANT)
    Q_PROPERTY(QV::FXF::COMP::QIntFloatParameterUI* paramStereoMode MEMBER stereoMode_ CONSTANT)
    Q_PROPERTY(QV::FXF::COMP::QFloatParameterUI* paramDelayTimeSingle MEMBER delayTime_ CONSTANT)
    Q_PROPERTY(QV::FXF::COMP::QIntFloatParameterUI* paramTimeModeSingle MEMBER timeMode_ CONSTANT)
    Q_PROPERTY(QV::FXF::COMP::QIntFloatParameterUI* paramModulationMode MEMBER modulation_ CONSTANT)
    Q_PROPERTY(QV::FXF::COMP::QFloatParameterUI* paramPhaserDepth MEMBER phaserDepth_ CONSTANT)
    Q_PROPERTY(QV::FXF::COMP::QFloatParameterUI* paramPhaserFeedback MEMBER phaserFeedback_ CONSTANT)
    Q_PROPERTY(QV::FXF::COMP::QFloatParameterUI* paramPhaserRate MEMBER phaserRate_ CONSTANT)
    Q_PROPERTY(QV::FXF::COMP::QBoolParameterUI* paramPhaserSync MEMBER phaserSync_ CONSTANT)
    Q_PROPERTY(QV::FXF::COMP::QFloatROParameterUI* paramPhaserRateLED MEMBER phaserRateLed_ CONSTANT)
    Q_PROPERTY(QV::FXF::COMP::QIntFloatParameterUI* paramStyle MEMBER style_ CONSTANT)
    Q_PROPERTY(QV::FXF::COMP::QFloatParameterUI* paramStyleModernSaturation MEMBER saturation_ CONSTANT)
    Q_PROPERTY(QV::FXF::COMP::QFloatParameterUI* paramStyleModernLowcut MEMBER modernLowCut_ CONSTANT)
    Q_PROPERTY(QV::FXF::COMP::QFloatParameterUI* paramStyleModernHighcut MEMBER modernHighCut_ CONSTANT)
    Q_PROPERTY(QV::FXF::COMP::QFloatParameterUI* paramStyleVintageDigitalQuality MEMBER quality_ CONSTANT)
    Q_PROPERTY(QV::FXF::COMP::QFloatParameterUI* paramStyleVintageDigitalLowcut MEMBER vintageLowCut_ CONSTANT)
    Q_PROPERTY(QV::FXF::COMP::QFloatParameterUI* paramStyleVintageDigitalHighcut MEMBER vintageHighCut_ CONSTANT)
    Q_PROPERTY(QV::FXF::COMP::QFloatParameterUI* paramStyleDiffusionAmount MEMBER diffusionAmount_ CONSTANT)
    Q_PROPERTY(QV::FXF::COMP::QFloatParameterUI* paramStyleDiffusionSize MEMBER diffusionSize_ CONSTANT)
    Q_PROPERTY(QV::FXF::COMP::QFloatParameterUI* paramStyleDiffusionModulation MEMBER diffusionMovement_ CONSTANT)
    Q_PROPERTY(QV::FXF::COMP::QFloatParameterUI* paramFilterCutoff MEMBER filterCutoff_ CONSTANT)
    Q_PROPERTY(QV::FXF::COMP::QFloatParameterUI* paramFilterDepth MEMBER filterDepth_ CONSTANT)
    Q_PROPERTY(QV::FXF::COMP::QFloatParameterUI* paramFilterRate MEMBER filterRate_ CONSTANT)
    Q_PROPERTY(QV::FXF::COMP::QIntFloatParameterUI* paramFilterResonance MEMBER filterResonance_ CONSTANT)
    Q_PROPERTY(QV::FXF::COMP::QFloatROParameterUI* paramFilterRateLED MEMBER filterRateLed_ CONSTANT)
    Q_PROPERTY(QV::FXF::COMP::QIntFloatParameterUI* paramFilterMode MEMBER filterMode_ CONSTANT)
    Q_PROPERTY(QV::FXF::COMP::QBoolParameterUI* paramFilterSync MEMBER filterSync_ CONSTANT)
    Q_PROPERTY(QV::FXF::COMP::QFloatROParameterUI* paramInputLevelMono MEMBER inputLevel_ CONSTANT)
    Q_PROPERTY(QV::FXF::COMP::QFloatROParameterUI* paramOutputLevelMono MEMBER outputLevel_ CONSTANT)

public:
    // The base class is built first, then the members below in order of declaration, and the body
    // last. So add() can be used in the initializers, and the body can connect objects that
    // already exist.
    FXFDelayUI(FXF::COMP::Component& component, FXF::APP::PresetHost& presetHost, QObject* parent);

private:
    using Knob = FXF::COMP::QFloatParameterUI;
    using Selector = FXF::COMP::QIntFloatParameterUI;
    using Switch = FXF::COMP::QBoolParameterUI;
    using Meter = FXF::COMP::QFloatROParameterUI;

    // The pointer is const because its property promises QML that it stays the same. The alias
    // used here must name the same type as the Q_PROPERTY line, so change both together.
    Knob* const input_ = add<Knob>(ParameterId::input);
    Knob* const output_ = add<Knob>(ParameterId::output);
    Knob* const mix_ = add<Knob>(ParameterId::mix);
    Knob* const feedback_ = add<Knob>(ParameterId::feedback);
    Selector* const stereoMode_ = add<Selector>(ParameterId::stereoMode);
    // Its text depends on timeMode_ as well as on its own value. At 0.3 it stands for 600 ms, or
    // for the third of eight notes, so the constructor connects the two.
    Knob* const delayTime_ = add<Knob>(ParameterId::delayTime);
    Selector* const timeMode_ = add<Selector>(ParameterId::timeMode);
    // The phaser and filter objects exist whichever modulation is chosen, so QML can bind to them
    // at any time.
    Selector* const modulation_ = add<Selector>(ParameterId::modulation);
    Knob* const phaserDepth_ = add<Knob>(ParameterId::phaserDepth);
    // A Knob although the parameter moves in whole steps: presets find its setting by comparing
    // texts such as "4".
    Knob* const phaserFeedback_ = add<Knob>(ParameterId::phaserFeedback);
    // At 0.25 this is about 0.32 Hz when free, and the sixth of 22 notes when synced. A change of
    // phaserSync_ therefore has to refresh the text even when the value stays.
    Knob* const phaserRate_ = add<Knob>(ParameterId::phaserRate);
    Switch* const phaserSync_ = add<Switch>(ParameterId::phaserSync);
    Meter* const phaserRateLed_ = add<Meter>(ParameterId::phaserRateLed);
    // The controls of all three styles are present at once, not only those of the chosen style.
    Selector* const style_ = add<Selector>(ParameterId::style);
    Knob* const saturation_ = add<Knob>(ParameterId::saturation);
    // Modern and Vintage have separate cut objects because each style keeps its own pair of
    // values, though the core has just one pair.
    Knob* const modernLowCut_ = add<Knob>(ParameterId::modernLowCut);
    // Fully open is 1 here, while for the low cut it is 0.
    Knob* const modernHighCut_ = add<Knob>(ParameterId::modernHighCut);
    // Another stepped parameter shown by a Knob, with choices such as "Low" and "Crunch".
    Knob* const quality_ = add<Knob>(ParameterId::quality);
    Knob* const vintageLowCut_ = add<Knob>(ParameterId::vintageLowCut);
    Knob* const vintageHighCut_ = add<Knob>(ParameterId::vintageHighCut);
    Knob* const diffusionAmount_ = add<Knob>(ParameterId::diffusionAmount);
    // Position 0 stands for size 1 and position 1 for size 10.
    Knob* const diffusionSize_ = add<Knob>(ParameterId::diffusionSize);
    Knob* const diffusionMovement_ = add<Knob>(ParameterId::diffusionMovement);
    Knob* const filterCutoff_ = add<Knob>(ParameterId::filterCutoff);
    Knob* const filterDepth_ = add<Knob>(ParameterId::filterDepth);
    // Works with filterSync_ as phaserRate_ does with phaserSync_, including the refresh of its
    // text.
    Knob* const filterRate_ = add<Knob>(ParameterId::filterRate);
    // What a step means to the core also depends on filterMode_: the first step is 0 in the first
    // mode and 0.1 in the last.
    Selector* const filterResonance_ = add<Selector>(ParameterId::filterResonance);
    Meter* const filterRateLed_ = add<Meter>(ParameterId::filterRateLed);
    Selector* const filterMode_ = add<Selector>(ParameterId::filterMode);
    Switch* const filterSync_ = add<Switch>(ParameterId::filterSync);
    Meter* const inputLevel_ = add<Meter>(ParameterId::inputLevel);
    Meter* const outputLevel_ = add<Meter>(ParameterId::outputLevel);
};

} // namespace QV::FXFDELAY::COMP
