/*
 * Turns the stepped parameters of the delay (routing, style, modulation, vintage quality, tape
 * type) into changes of its structure. requestSwitch compares the stored parameter with the state
 * in force; a running core then asks for a dip of the fade, and advanceControls calls landSwitch
 * to make the change, while an inactive core makes it at once. The apply functions store the new
 * state before they refresh what depends on it, since the later steps read that state. Changes of
 * mode or of the in-loop flags pass through setUpModulation, and changes of routing or style end
 * with the voices reset and the times sent out again.
 */
#include "dsp/delay/FXFDelay.h"

#include <algorithm>

namespace QV::DSP {

namespace {

struct InLoopSwitch {
    DelayParam param;
    ModulationMode mode;
};

// Read in both directions: switchOf finds the parameters that count as in-loop flags here, and
// applyInLoopFlags copies each parameter to the flag of its mode. An effect without a row would
// start no switch and would keep its old flag.
constexpr std::array<InLoopSwitch, 7> inLoopSwitches{{
    {DelayParam::PhaserInLoop, ModulationMode::Phaser},
    {DelayParam::FlangerInLoop, ModulationMode::Flanger},
    {DelayParam::ChorusInLoop, ModulationMode::Chorus},
    {DelayParam::FrequencyShiftInLoop, ModulationMode::FrequencyShift},
    {DelayParam::FilterInLoop, ModulationMode::Filter},
    {DelayParam::PitchInLoop, ModulationMode::Pitch},
    {DelayParam::MicroShiftInLoop, ModulationMode::MicroShift},
}};

/// The chorus and the flanger have their own parameters but share a pair of cores.
struct PairSetting {
    ChorusFlangerParam target;
    DelayParam chorus;
    DelayParam flanger;
};

// The targets are named after the chorus, so for the flanger the Tone target carries its feedback.
constexpr std::array<PairSetting, 5> pairSettings{{
    {ChorusFlangerParam::Depth, DelayParam::ChorusDepth, DelayParam::FlangerDepth},
    {ChorusFlangerParam::Tone, DelayParam::ChorusTone, DelayParam::FlangerFeedback},
    {ChorusFlangerParam::Sync, DelayParam::ChorusSync, DelayParam::FlangerSync},
    {ChorusFlangerParam::Rate, DelayParam::ChorusRate, DelayParam::FlangerRate},
    {ChorusFlangerParam::DelayOffset, DelayParam::ChorusOffset, DelayParam::FlangerOffset},
}};

// The result indexes vintageQualities in applyQuality, so the number of steps has to be the size
// of that table.
int qualityOf(float value) {
    return stepOf(value, vintageQualities.size());
}

int tapeTypeOf(float value) {
    return stepOf(value, tapeTypes.size());
}

} // namespace

// Four parameters share the routing switch because requestedRouting derives one routing from them
// together. An empty result means that the parameter needs no switch.
std::optional<Switch> FXFDelay::switchOf(DelayParam param) {
    switch (param) {
    case DelayParam::ParallelGroups:
    case DelayParam::PingPong:
    case DelayParam::PingPongSide:
    case DelayParam::DualGroups: return Switch::Routing;
    case DelayParam::ModulationMode: return Switch::ModulationMode;
    case DelayParam::Style: return Switch::Style;
    case DelayParam::VintageQuality: return Switch::VintageQuality;
    case DelayParam::TapeType: return Switch::TapeType;
    case DelayParam::ModulationOnDry: return Switch::ModulationOnDry;
    default: break;
    }
    if (std::ranges::count(inLoopSwitches, param, &InLoopSwitch::param) > 0) return Switch::InLoopFlags;
    return std::nullopt;
}

void FXFDelay::requestSwitch(Switch which) {
    if (inactive_) {
        // It lands once more with the first sample: a new routing then starts from empty lines and settled ramps.
        switchFades_.markPending(which);
        if (switchDiffers(which)) applySwitch(which);
    } else if (switchDiffers(which)) {
        switchFades_.dip(which);
    }
    // Needed even if the routing stays as it is. With dual groups and ping-pong off, turning
    // PingPongSide on still asks for Stereo, so no dip starts, yet the single group has to leave
    // its reduced form.
    if (which == Switch::Routing) updateReducedForms();
}

bool FXFDelay::switchDiffers(Switch which) const {
    switch (which) {
    case Switch::Routing: return requestedRouting() != routing_;
    case Switch::ModulationMode: return modulationModeOf(stored(DelayParam::ModulationMode)) != modulationMode_;
    case Switch::Style: return delayStyleOf(stored(DelayParam::Style)) != lastStyle_;
    case Switch::VintageQuality: return qualityOf(stored(DelayParam::VintageQuality)) != lastQuality_;
    case Switch::TapeType: return tapeTypeOf(stored(DelayParam::TapeType)) != lastTapeType_;
    // These two are not compared with the state in force, so while the core runs each request for
    // them dips the fade, even with an unchanged value.
    case Switch::ModulationOnDry:
    case Switch::InLoopFlags: break;
    }
    return true;
}

void FXFDelay::applySwitch(Switch which) {
    switch (which) {
    case Switch::Routing: return applyRouting();
    case Switch::ModulationMode:
        modulationMode_ = modulationModeOf(stored(DelayParam::ModulationMode));
        return setUpModulation();
    case Switch::Style: return applyStyle();
    case Switch::VintageQuality: return applyQuality();
    case Switch::TapeType: return applyTapeType();
    // This flag only decides which signal the outer effect serves, so selecting anew is enough and
    // the effects are not reset.
    case Switch::ModulationOnDry: modulationOnDry_ = isOn(DelayParam::ModulationOnDry); return selectEffects();
    case Switch::InLoopFlags: return applyInLoopFlags();
    }
}

/// Of several requests during one dip only the last counts.
void FXFDelay::landSwitch(Switch which) {
    // Compared again because the parameter may have gone back during the dip: from Tape to Modern
    // and back to Tape, nothing is left to apply.
    if (switchDiffers(which)) applySwitch(which);
    // Not tied to the comparison: a routing applied while the core was inactive is already equal
    // here, but its voices still have to start afresh.
    if (which == Switch::Routing) resetVoices();
}

// DualGroups outranks PingPong: with both on and ParallelGroups off, the result is Series.
// PingPongSide counts only while ping-pong decides.
Routing FXFDelay::requestedRouting() const {
    if (isOn(DelayParam::DualGroups)) return isOn(DelayParam::ParallelGroups) ? Routing::Parallel : Routing::Series;
    if (!isOn(DelayParam::PingPong)) return Routing::Stereo;
    return isOn(DelayParam::PingPongSide) ? Routing::PingPongLeft : Routing::PingPongRight;
}

void FXFDelay::applyRouting() {
    routing_ = requestedRouting();
    // Of the groups, only the single one has a stereo spread, which ping-pong sets to 0, so only
    // its times depend on the routing. They read routing_, which must be set by now.
    updateGroupTimes(single_);
    updateLoopGains();
    // A running core does this as the switch lands; an inactive one might not get to.
    if (inactive_) resetVoices();
}

void FXFDelay::applyStyle() {
    lastStyle_ = style_ = delayStyleOf(stored(DelayParam::Style));
    updateReducedForms();
    // Groups that are not in use get the style too, because applyRouting does not set it when it
    // brings them in.
    for (Group* group : groups())
        group->network.setStyle(style_);
    restoreLineModulationRate();
    resetVoices();
    // Sound passes through the saturation only in Modern and through the output filter only in
    // Vintage. Left uncleared, either could bring back remains from the last time its style
    // played.
    saturation_.clear();
    outputFilter_.clearState();
}

void FXFDelay::applyQuality() {
    lastQuality_ = qualityOf(stored(DelayParam::VintageQuality));
    forEachLine([this](DelayLine& line) { line.tape().setQuality(vintageQualities[*lastQuality_]); });
    // The cutoff includes a factor of the tape's quality, so the lines must have the new quality
    // first.
    tuneOutputFilter();
}

void FXFDelay::applyTapeType() {
    lastTapeType_ = tapeTypeOf(stored(DelayParam::TapeType));
    forEachLine([this](DelayLine& line) { line.tape().setTapeType(tapeTypes[*lastTapeType_]); });
}

void FXFDelay::applyInLoopFlags() {
    // The switch does not tell which parameter moved, so all the flags are read again.
    for (const auto [param, mode] : inLoopSwitches)
        modulationInLoop_[static_cast<std::size_t>(mode)] = isOn(param);
    setUpModulation();
}

void FXFDelay::setUpModulation() {
    effects_.reset(modulationMode_);
    if (modulationMode_ == ModulationMode::Chorus || modulationMode_ == ModulationMode::Flanger) setUpChorusPair();
    const ModulationMode inLoop = runsInLoop(modulationMode_) ? modulationMode_ : ModulationMode::Off;
    forEachChain([=](ModulationChain& chain) { chain.setEffect(inLoop); });
    selectEffects();
    // The shifters' latency may have come into the times, or gone out of them.
    if (latencyCompensation_) updateAllTimes();
}

// The shared cores hold one set of values, so a change between chorus and flanger has to load the
// stored settings of the one that now plays. Expects modulationMode_ to be one of the two, as any
// other mode would load the flanger's.
void FXFDelay::setUpChorusPair() {
    effects_.setChorusType(modulationMode_);
    for (const PairSetting& setting : pairSettings)
        setOnEffects(setting.target,
                     stored(modulationMode_ == ModulationMode::Chorus ? setting.chorus : setting.flanger));
}

/// The effect outside the loops serves the wet signal, or the dry one when the chains have the wet.
void FXFDelay::selectEffects() {
    const bool inLoop = runsInLoop(modulationMode_);
    wetEffect_ = inLoop ? ModulationMode::Off : modulationMode_;
    // With an effect outside the loops this stays Off even if modulationOnDry_ is set; the frame
    // functions then apply wetEffect_ to the mix of dry signal and echoes.
    dryEffect_ = inLoop && modulationOnDry_ ? modulationMode_ : ModulationMode::Off;
}

/// Follows the parameters rather than the routing in force: the groups have ramps of their own for this.
void FXFDelay::updateReducedForms() {
    const auto setReduced = [this](Group& group, bool reduced) {
        if (reduced == group.network.isReduced()) return;
        group.network.setReduced(reduced);
        // The network takes this lane as the gain of its first tap, so the lane moves along with
        // the form. The early return above keeps an unchanged form from setting it again.
        setLane(group.firstTap, reduced ? 0 : 1);
    };

    if (isOn(DelayParam::DualGroups)) {
        setReduced(group1_, group1_.shaping.none());
        setReduced(group2_, group2_.shaping.none());
    } else {
        setReduced(single_, single_.shaping.none() && !isOn(DelayParam::PingPong) && !isOn(DelayParam::PingPongSide));
    }
    updateLoopGains();
}

/// A group that is not in use has its turn when the routing brings it in.
void FXFDelay::resetVoices() {
    lineModulation_.restart();
    for (Group* group : groups())
        if (isInUse(*group)) group->network.resetVoices();
    ducker_.reset();
    updateAllTimes();
}

} // namespace QV::DSP
