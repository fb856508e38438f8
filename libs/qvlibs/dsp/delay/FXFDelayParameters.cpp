/*
 * Turns normalized parameter values into settings of the engine and reads them back. setParameter
 * checks and stores a value, then offers it to five setters, each of which acts on its own ids and
 * drops the rest; a structural parameter also requests a switch. The setters convert the value and
 * send it to a smoothed lane, to a slow ramp or straight to the units. getParameter answers with
 * the stored value, except where a unit or the engine holds a live one.
 */
#include "dsp/delay/FXFDelay.h"

#include "dsp/tables/DbToGain.h"

#include <algorithm>
#include <cmath>

namespace QV::DSP {

namespace {

bool isKnown(DelayParam param) {
    return static_cast<std::size_t>(param) < delayParamCount;
}

/// Exponential from 0.1 to 10 Hz.
float modulationHz(float value) {
    // The value becomes a note number in which 69 is 440 Hz and 12 steps make an octave. 0 gives
    // about -76.24 and so 0.1 Hz, 0.5 gives about -36.38 and so 1 Hz, 1 gives about 3.49 and so 10
    // Hz.
    const auto note = static_cast<float>(value * 79.7262740193227 - 76.23945344297027);
    return static_cast<float>(440 * std::exp2((note - 69.0) / 12));
}

/// The phaser's feedback amount: six steps of 0.2, from none to 1.
constexpr std::size_t phaserFeedbackSteps = 6;
constexpr float phaserFeedbackStep = 0.2f;

/// The pitch shifter's three characters, spread over its character parameter; the first needs no latency.
constexpr std::size_t pitchCharacters = 3;

/// The micro shifter's detune parameters are centred on 0.5 and move this much for each cent.
constexpr float detunePerCent = 0.005f;

/// Up, down, apart, together, both at once.
constexpr std::array<StereoFrame, 5> shiftDirections{{{0, 0}, {1, 1}, {0, 1}, {1, 0}, {0.5f, 0.5f}}};

// One character of the micro shifter: a detune that goes up on the left and down on the right, and
// three values that are passed on unchanged.
struct MicroShiftPreset {
    float cents;
    float width;
    float gain;
    float lfoDepth;
};

constexpr std::array<MicroShiftPreset, 3> microShiftPresets{
    {{6, 0.5f, 1, 0}, {12, 0.7f, 0.86f, 0.1f}, {7, 1, 0.76f, 1}}};

float wholeSemitones(float value) {
    // Rounds down to a multiple of 1/24, so 0.51 becomes 12/24 = 0.5, 0.99 becomes 23/24, and 1
    // stays 1.
    return std::floor(24 * value) / 24;
}

} // namespace

void FXFDelay::setParameter(DelayParam param, float value) {
    // An empty result means that the value was refused, and an unknown id would index past the
    // array. Either way nothing changes.
    const std::optional<float> checked = normalized(value);
    if (!isKnown(param) || !checked) return;
    // Has to precede the setters: updateLoopGains and setStyleParameter, for example, look the new
    // value up in storage.
    stored(param) = *checked;

    // Each of these ignores the parameters of the others.
    setLevelParameter(param, *checked);
    setGroupParameter(param, *checked);
    setSweepParameter(param, *checked);
    setShifterParameter(param, *checked);
    setStyleParameter(param, *checked);
    if (const std::optional<Switch> which = switchOf(param)) requestSwitch(*which);

    // While active, the requested ramps and switches are left to run. While inactive they have to
    // land now, since the requests to longRamp_ and diffusionAmount_ are made without the check of
    // inactive_ that setLane has.
    if (!inactive_) return;
    applyAllAtOnce();
    updateAllTimes();
}

void FXFDelay::setLevelParameter(DelayParam param, float value) {
    using enum DelayParam;
    switch (param) {
    case InputGain: return setLane(Lane::InputGain, gainTaper(value));
    case OutputGain: return setLane(Lane::OutputGain, gainTaper(value));
    case InputTrim: return setLane(Lane::InputTrim, value);
    case LowCut: return setLane(Lane::LowCut, value);
    case HighCut: return setLane(Lane::HighCut, value);
    case Mix: return setLanePair(Lane::DryGain, blend(value));
    case DryBalance: return setLanePair(Lane::DryLeft, balance(value));
    case WetBalance: return setLanePair(Lane::WetLeft, balance(value));
    case Width: return setLane(Lane::Width, value);
    case GroupMix: return setLanePair(Lane::Group1Level, blend(value));
    case DualDryBalance: return setLanePair(Lane::DualDryLeft, balance(value));
    case Group1Balance: return setLanePair(Lane::Group1Left, balance(value));
    case Group2Balance: return setLanePair(Lane::Group2Left, balance(value));
    case DualWidth: return setLane(Lane::DualWidth, value);
    case Feedback: return setLane(Lane::Feedback, value);
    case Group1Feedback: return setLane(Lane::Group1Feedback, value);
    case Group2Feedback: return setLane(Lane::Group2Feedback, value);
    // Neither has a lane of its own, so the gains are recomputed at once from the stored values.
    case GroupFeedbackBalance:
    case SeparateFeedback: return updateLoopGains();
    case DuckerThreshold: return ducker_.setThreshold(value);
    case DuckerDepth: return ducker_.setDepth(value);
    case DuckerRelease: return ducker_.setRelease(value);
    default: return;
    }
}

void FXFDelay::setGroupParameter(DelayParam param, float value) {
    using enum DelayParam;
    switch (param) {
    case Time: return setTime(single_, value);
    case Group1Time: return setTime(group1_, value);
    case Group2Time: return setTime(group2_, value);
    case TimeMode: return setTimeMode(single_, timeModeOf(value));
    case Group1TimeMode: return setTimeMode(group1_, timeModeOf(value));
    case Group2TimeMode: return setTimeMode(group2_, timeModeOf(value));
    case Asymmetry:
    case Offset:
    case LevelRatio:
    case StereoSpread: return setShaping(single_, param, value);
    case Group1Asymmetry:
    case Group1Offset:
    case Group1LevelRatio: return setShaping(group1_, param, value);
    case Group2Asymmetry:
    case Group2Offset:
    case Group2LevelRatio: return setShaping(group2_, param, value);
    case FollowHostTempo: return applyTempo();
    case InternalTempo:
        // Spans 20 to 300 beats per minute, with 0.5 giving 160. It is kept even while the host's
        // tempo is followed, so that it is at hand when FollowHostTempo goes off.
        internalTempo_ = 20 + 280 * value;
        if (!isOn(FollowHostTempo)) applyTempo();
        return;
    default: return;
    }
}

// Level ratios go straight to the group's network, while asymmetry, offset and spread go through
// lanes and feed the delay times.
void FXFDelay::setShaping(Group& group, DelayParam param, float value) {
    using enum DelayParam;
    const bool isLevelRatio = param == LevelRatio || param == Group1LevelRatio || param == Group2LevelRatio;
    const bool isOffset = param == Offset || param == Group1Offset || param == Group2Offset;
    if (isLevelRatio) {
        group.network.setLevelRatio(value);
    } else {
        setLane(param == StereoSpread ? Lane::StereoSpread : isOffset ? group.offset : group.asymmetry, value);
        // updateLane does not recompute delay times, so without smoothing it has to happen here.
        if (!isTimeSmoothed()) updateGroupTimes(group);
    }
    // Neutral is 0.5 for level ratio and offset, and 0 for asymmetry and spread. The comparison is
    // exact: an offset of 0.501 counts as shaping, and a return to 0.5 clears the bit.
    group.shaping[static_cast<std::size_t>(param)] = value != (isLevelRatio || isOffset ? 0.5f : 0.0f);
    updateReducedForms();
}

void FXFDelay::setSweepParameter(DelayParam param, float value) {
    using enum DelayParam;
    switch (param) {
    // Chorus and flanger run on the same units, so a parameter and its counterpart write the same
    // setting and the later write holds.
    case ChorusTone:
    case FlangerFeedback: return setOnEffects(ChorusFlangerParam::Tone, value);
    case ChorusDepth:
    case FlangerDepth: return setOnEffects(ChorusFlangerParam::Depth, value);
    case ChorusRate:
    case FlangerRate: return setOnEffects(ChorusFlangerParam::Rate, value);
    case ChorusSync:
    case FlangerSync: return setOnEffects(ChorusFlangerParam::Sync, value);
    case ChorusOffset:
    case FlangerOffset: return setOnEffects(ChorusFlangerParam::DelayOffset, value);
    case PhaserMix: return setOnEffects(PhaserParam::Mix, value);
    case PhaserFeedback:
        // Step 3 gives 0.6 and step 5 gives 1.
        return setOnEffects(PhaserParam::FeedbackAmount,
                            static_cast<float>(stepOf(value, phaserFeedbackSteps)) * phaserFeedbackStep);
    case PhaserRate: return setOnEffects(PhaserParam::Rate, value);
    case PhaserSync: return setOnEffects(PhaserParam::Sync, value);
    // Squeezes the value into 0.5 to 1: 0 gives 0.5, and 0.4 gives 0.7.
    case PhaserSpread: return setOnEffects(PhaserParam::StereoSpread, (value + 1) * 0.5f);
    // The next four ramp in lanes, and updateLane hands them to the effects. Rate, mode and sync
    // are set directly.
    case FilterDepth: return setLane(Lane::FilterDepth, value);
    case FilterResonance: return setLane(Lane::FilterResonance, value);
    case FilterStereoPhase: return setLane(Lane::FilterStereoPhase, value);
    case FilterCutoff: return setLane(Lane::FilterCutoff, value);
    case FilterRate: return setOnEffects(ModulatedFilterParam::Rate, value);
    case FilterMode: return setOnEffects(ModulatedFilterParam::Mode, value);
    case FilterSync: return setOnEffects(ModulatedFilterParam::Sync, value);
    default: return;
    }
}

void FXFDelay::setShifterParameter(DelayParam param, float value) {
    using enum DelayParam;
    switch (param) {
    case FrequencyShift: return setLane(Lane::FrequencyShift, value);
    case FrequencyShiftMix: return setLane(Lane::FrequencyShiftMix, value);
    case FrequencyShiftDirection:
        // The step picks a left and right pair from the table. While active both lanes ramp to it,
        // so the direction changes gradually.
        return setLanePair(Lane::ShiftDirectionLeft, shiftDirections[stepOf(value, shiftDirections.size())]);
    case PitchMix: return setOnEffects(PitchShifterParam::Mix, value);
    case PitchA: return setOnEffects(PitchShifterParam::SemitonesA, wholeSemitones(value));
    case PitchB: return setOnEffects(PitchShifterParam::SemitonesB, wholeSemitones(value));
    case PitchCharacter: {
        const std::size_t character = stepOf(value, pitchCharacters);
        // The cast keeps the division in floating point: the characters give 0, 0.5 and 1, where
        // integer division would turn the middle one into 0.
        setOnEffects(PitchShifterParam::Character, static_cast<float>(character) / (pitchCharacters - 1));
        // Has to be set before the times are recomputed, because the compensation for the
        // shifter's latency enters into them.
        latencyCompensation_ = character > 0;
        return updateAllTimes();
    }
    case MicroShiftMix: return setOnEffects(MicroShifterParam::Mix, value);
    case MicroShiftCharacter: return setMicroShiftCharacter(value);
    default: return;
    }
}

void FXFDelay::setMicroShiftCharacter(float value) {
    const MicroShiftPreset& preset = microShiftPresets[stepOf(value, microShiftPresets.size())];
    // Both sides move equally far from the centre of 0.5: the first preset's 6 cents give 0.53 on
    // the left and 0.47 on the right.
    setOnEffects(MicroShifterParam::DetuneLeft, 0.5f + detunePerCent * preset.cents);
    setOnEffects(MicroShifterParam::DetuneRight, 0.5f - detunePerCent * preset.cents);
    setOnEffects(MicroShifterParam::Width, preset.width);
    setOnEffects(MicroShifterParam::Gain, preset.gain);
    setOnEffects(MicroShifterParam::LfoDepth, preset.lfoDepth);
}

void FXFDelay::setStyleParameter(DelayParam param, float value) {
    using enum DelayParam;
    const bool on = isOn(param);
    const auto setStereoModulation = [&](VoiceKind kind) {
        forEachLine([=](DelayLine& line) { line.setStereoModulation(kind, on); });
    };

    switch (param) {
    case Saturation: return saturation_.setAmount(value);
    case ModernModRate: return setLane(Lane::ModernModHz, modulationHz(value));
    // Uses the slow ramp in place of a lane, as DiffusionSize does, so updateSlowLane passes it
    // on.
    case ModernModDepth: return longRamp_.request(SlowLane::ModernModDepth, value);
    case ModernModStereo: return setStereoModulation(VoiceKind::Clean);
    case TapeModRate: return setLane(Lane::TapeModHz, modulationHz(value));
    case TapeModDepth: return setLane(Lane::TapeModDepth, value);
    case TapeModStereo: return setStereoModulation(VoiceKind::Tape);
    // The root lifts small amounts: 0.25 asks the lane for 0.5.
    case BucketAmount: return setLane(Lane::BucketAmount, std::sqrt(value));
    case BucketDrive: return setLane(Lane::BucketDrive, value);
    // Ramps in its plain form; updateLane cubes the lane's value afterwards.
    case BucketModDepth: return setLane(Lane::BucketModDepth, value);
    case BucketHiss: return forEachLine([=](DelayLine& line) { line.tape().setBucketHiss(on); });
    case VintageModRate: return setLane(Lane::VintageModHz, modulationHz(value));
    case VintageModDepth: return setLane(Lane::VintageModDepth, value);
    case VintageModStereo: return setStereoModulation(VoiceKind::Vintage);
    case DiffusionAmount: return diffusionAmount_.request(0, value);
    case DiffusionSize: return longRamp_.request(SlowLane::DiffusionSize, value);
    case DiffusionModulation: return setLane(Lane::DiffusionModulation, value);
    case DiffusionDense: return setOnDiffusers(DiffuserParam::Dense, on ? 1 : 0);
    default: return;
    }
}

float FXFDelay::getParameter(DelayParam param) const {
    using enum DelayParam;
    using Mode = DSP::ModulationMode;
    // The shared units hold the rate of the mode in force, so the other mode reports its stored
    // value. The left unit answers for the pair.
    const auto pairRate = [&](Mode mode) {
        return modulationMode_ == mode ? effects_.chorusLeft.getParameter(ChorusFlangerParam::Rate) : stored(param);
    };

    switch (param) {
    // The ducker readings, the tempo in use, the indicators and the levels are live state. A value
    // set for one of these ids is stored but never returned here.
    case DuckerAttacking: return ducker_.isAttacking() ? 1 : 0;
    case DuckerAmount: return ducker_.amount();
    case DuckerGain: return ducker_.gain();
    case DuckerGainDb: return ducker_.gainDb();
    case TempoInUse: return static_cast<float>(tempo_);
    case ChorusRate: return pairRate(Mode::Chorus);
    case FlangerRate: return pairRate(Mode::Flanger);
    case PhaserRate: return effects_.phaser.getParameter(PhaserParam::Rate);
    case FilterRate: return effects_.modulatedFilter.getParameter(ModulatedFilterParam::Rate);
    case ChorusRateIndicator:
        return effectsHeardFor(Mode::Chorus).chorusLeft.getParameter(ChorusFlangerParam::RateIndicator);
    case FlangerRateIndicator:
        return effectsHeardFor(Mode::Flanger).chorusLeft.getParameter(ChorusFlangerParam::RateIndicator);
    case PhaserRateIndicator: return effectsHeardFor(Mode::Phaser).phaser.getParameter(PhaserParam::RateIndicator);
    case FilterRateIndicator:
        return effectsHeardFor(Mode::Filter).modulatedFilter.getParameter(ModulatedFilterParam::RateIndicator);
    case ModernModIndicator:
    case TapeModIndicator:
    case VintageModIndicator: return lineModulationIndicator();
    case InputLevelLeft: return static_cast<float>(inputMeter_.leftDb());
    case InputLevelRight: return static_cast<float>(inputMeter_.rightDb());
    case OutputLevelLeft: return static_cast<float>(outputMeter_.leftDb());
    case OutputLevelRight: return static_cast<float>(outputMeter_.rightDb());
    // An unknown id reads as 0 and never reaches the array.
    default: return isKnown(param) ? stored(param) : 0;
    }
}

/// In the loop that is a group's second chain, which runs in the reduced form too.
const ModulationEffects& FXFDelay::effectsHeardFor(ModulationMode mode) const {
    if (!runsInLoop(mode)) return effects_;
    // Goes by the DualGroups parameter and not by routing_, so during a dip it already points at
    // the group that was asked for. Group 1 answers for both groups.
    return (isOn(DelayParam::DualGroups) ? group1_ : single_).network.secondChain().effects();
}

float FXFDelay::lineModulationIndicator() const {
    switch (style_) {
    // Moves a swing between -1 and 1 into 0 to 1, so the midpoint shows as 0.5. The choice follows
    // the style in force, so the three indicator parameters all report the same value.
    case DelayStyle::Modern: return (lineModulation_.sine() + 1) / 2;
    case DelayStyle::Tape:
    case DelayStyle::Vintage: return (lineModulation_.triangle() + 1) / 2;
    // restoreLineModulationRate gives the remaining styles a rate of 0, so there is no movement to
    // show.
    default: return 0;
    }
}

} // namespace QV::DSP
