#pragma once

#include "dsp/AlignedObject.h"
#include "dsp/blocks/LevelMeter.h"
#include "dsp/delay/DelayLanes.h"
#include "dsp/delay/DelayModes.h"
#include "dsp/delay/DelayParam.h"
#include "dsp/delay/network/DelayGroup.h"
#include "dsp/delay/network/Ducker.h"
#include "dsp/delay/network/InputSaturation.h"
#include "dsp/delay/network/InternalRate.h"
#include "dsp/delay/network/SwitchFades.h"
#include "dsp/effect/IDSPCore4Drovenk.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>

namespace QV::DSP {

/// The delay engine: one group of echoes or two, in one of five styles, with a modulation effect inside or after the
/// feedback loop.
///
/// After `init` all parameters but the input trim are 0, so it is silent until its owner has set those it uses.
/// While it is active, values ramp from the next control tick and structural changes wait for a dip of the whole
/// signal; while it is inactive, everything applies at once. One thread drives it at a time, reading included.
class FXFDelay final : public FXPLUGIN::IDSPCore4Drovenk, public qv::memory::aligned_object<64> {
public:
    FXFDelay();
    FXFDelay(const FXFDelay&) = delete;
    FXFDelay& operator=(const FXFDelay&) = delete;

    bool init() override;
    void release() override;
    /// False, and nothing changes, unless the rate and the block size are positive and finite.
    bool prepare(float sampleRate, int blockSize) override;
    void activate() override;
    void deactivate() override;
    /// Clears what lies outside the feedback loops. The echoes in the lines survive.
    void reset() override;
    void process(const float* const* inputs, float* const* outputs, int frames) override;
    void controlTick() override;

    /// 0 and 2 mean stereo; with any other count only the first channel is read or written.
    bool setNumInputs(int count) override;
    bool setNumOutputs(int count) override;
    int getNumInputs() const override { return inputChannelMode_; }
    int getNumOutputs() const override { return outputChannelMode_; }

    void setParameter(std::uint32_t id, float value) override { setParameter(static_cast<DelayParam>(id), value); }
    float getParameter(std::uint32_t id) const override { return getParameter(static_cast<DelayParam>(id)); }
    void setParameter(DelayParam param, float value);
    float getParameter(DelayParam param) const;
    void copyParameters(const IDSPCore4Drovenk& source) override;

    bool wantsTempo() const override { return true; }
    void setTempo(double bpm) override;
    bool wantsSongPosition() const override { return true; }
    void setSongPosition(double quarterNotes, bool playing) override;

    bool isTailActive() const override { return tailActive_; }
    void startTail() override;

    const StonedPhaser& phaser() const { return effects_.phaser; }
    const ModulatedFilter& modulatedFilter() const { return effects_.modulatedFilter; }

private:
    /// A group, and the parameters and lanes that belong to it.
    struct Group {
        DelayParam timeParam;
        Lane time;
        Lane asymmetry;
        Lane offset;
        Lane firstTap;
        DelayGroup network;
        TimeMode timeMode = TimeMode::Free;
        /// Which of its shaping parameters have been set away from neutral.
        std::bitset<delayParamCount> shaping{};
    };

    /// The echoes that a network hands to the output stage, and how that stage places them and the dry signal.
    struct Echoes {
        StereoFrame wet;
        float width;
        StereoFrame dryBalance;
    };

    /// A frame that has left the network, with the controls that the output stage will take for it.
    struct NetworkFrame {
        StereoFrame input;
        Echoes echoes;
        float fade;
        float dryGain;
        float outputGain;
    };

    using LaneSet = std::bitset<laneCount>;

    // Life cycle: FXFDelay.cpp
    void applyAllAtOnce();
    LaneSet unsettledLanes() const;
    void updateSettledLanes(const LaneSet& lanes);
    std::uint64_t tailLength() const;

    // Parameters: FXFDelayParameters.cpp
    void setLevelParameter(DelayParam param, float value);
    void setGroupParameter(DelayParam param, float value);
    void setSweepParameter(DelayParam param, float value);
    void setShifterParameter(DelayParam param, float value);
    void setStyleParameter(DelayParam param, float value);
    void setShaping(Group& group, DelayParam param, float value);
    void setMicroShiftCharacter(float value);
    const ModulationEffects& effectsHeardFor(ModulationMode mode) const;
    float lineModulationIndicator() const;

    // What follows a lane as it moves: FXFDelayLanes.cpp
    void setLane(Lane lane, float value);
    void setLanePair(Lane first, StereoFrame values);
    void updateMovingLanes();
    void updateLane(Lane lane);
    void updateSlowLane(SlowLane lane);
    void updateDiffusionAmount();
    void updateLoopGains();
    void setLineModulationDepth(VoiceKind kind, float depth);
    void setLineModulationRate(float hz);
    void restoreLineModulationRate();

    // Delay times: FXFDelayTimes.cpp
    void setTime(Group& group, float value);
    void setTimeMode(Group& group, TimeMode mode);
    void applyNote(Group& group);
    void applyTempo();
    bool isTimeSmoothed() const;
    Compensation compensation() const;
    template <typename ReadLane>
    GroupTimes timesOf(const Group& group, ReadLane read) const;
    void aimTimeGlides(Group& group);
    bool glideTimes(Group& group);
    void updateGroupTimes(Group& group);
    void updateAllTimes();
    void tuneOutputFilter();

    // Structure: FXFDelaySwitches.cpp
    static std::optional<Switch> switchOf(DelayParam param);
    void requestSwitch(Switch which);
    bool switchDiffers(Switch which) const;
    void applySwitch(Switch which);
    void landSwitch(Switch which);
    Routing requestedRouting() const;
    void applyRouting();
    void applyStyle();
    void applyQuality();
    void applyTapeType();
    void applyInLoopFlags();
    void setUpModulation();
    void setUpChorusPair();
    void selectEffects();
    void updateReducedForms();
    void resetVoices();

    // The signal path: FXFDelayProcess.cpp
    void processBlock(InternalRate::Block block);
    bool advanceControls();
    bool playsBare() const;
    void processBareFrames(std::span<float> left, std::span<float> right);
    void processWithEffectApart(InternalRate::Block block);
    void processSteadyRun(std::span<float> left, std::span<float> right);
    template <bool fadedIn>
    void processSteadyRun(std::span<float> left, std::span<float> right);
    StereoFrame processFrame(StereoFrame input);
    template <bool bare, typename Action>
    void withSteadyStyle(Action action);
    template <SteadyForm form>
    void enterSteadyRun(NetworkFrame frame, std::span<const float> left, std::span<const float> right,
                        std::span<StereoFrame> inputs, std::span<StereoFrame> echoes);
    template <SteadyForm form>
    void processSteadyFrames(std::span<float> left, std::span<float> right);
    template <SteadyForm form>
    void enterSteadyFrame(NetworkFrame& frame, StereoFrame input);
    NetworkFrame networkFrame(StereoFrame input);
    void advanceLineModulation(DelayStyle style);
    StereoFrame enterInput(StereoFrame input);
    NetworkFrame frameControls(float fade) const;
    StereoFrame finishFrame(const NetworkFrame& frame, ModulationMode outputEffect);
    StereoFrame finishBareFrame(const NetworkFrame& frame);
    StereoFrame limitOutput(const NetworkFrame& frame, StereoFrame output);
    StereoFrame shapeInput(StereoFrame input, float fade, DelayStyle style);
    template <bool steady, SteadyForm steadyForm = SteadyForm{DelayStyle::Modern}>
    StereoFrame singleTaps(StereoFrame input, float fade);
    StereoFrame singleEchoes(StereoFrame input, StereoFrame taps, float fade, DelayStyle style);
    StereoFrame dualNetwork(StereoFrame input, float fade);
    StereoFrame filterEchoes(StereoFrame wet, DelayStyle style);
    template <bool dryEffect = true>
    StereoFrame mixOutput(const NetworkFrame& frame);
    StereoFrame applyEffect(ModulationMode effect, StereoFrame signal);
    StereoFrame processEffect(ModulationMode effect, StereoFrame signal);
    void countDownTail(std::uint64_t frames);

    float& stored(DelayParam param) { return parameterValues_[static_cast<std::size_t>(param)]; }
    float stored(DelayParam param) const { return parameterValues_[static_cast<std::size_t>(param)]; }
    bool isOn(DelayParam param) const { return stored(param) >= 0.5f; }
    bool runsInLoop(ModulationMode mode) const { return modulationInLoop_[static_cast<std::size_t>(mode)]; }
    StereoFrame lanePair(Lane left, Lane right) const { return {smoothedParams_[left], smoothedParams_[right]}; }
    std::array<Group*, 3> groups() { return {&single_, &group1_, &group2_}; }
    bool isInUse(const Group& group) const { return isDual(routing_) != (&group == &single_); }
    std::array<Limiter*, 4> limiters();

    template <typename Action>
    void forEachLine(Action action) {
        for (Group* group : groups())
            for (DelayLine* line : group->network.lines())
                action(*line);
    }

    template <typename Action>
    void forEachChain(Action action) {
        for (Group* group : groups())
            for (ModulationChain* chain : group->network.chains())
                action(*chain);
    }

    /// On the effect outside the loops and on its twin in every chain.
    template <typename Param>
    void setOnEffects(Param param, float value) {
        effects_.set(param, value);
        forEachChain([=](ModulationChain& chain) { chain.effects().set(param, value); });
    }

    void setOnDiffusers(DiffuserParam param, float value) {
        forEachChain([=](ModulationChain& chain) { chain.diffuser().setParameter(param, value); });
    }

    /// The frames that the effect on the echoes works through at a time.
    static constexpr std::size_t runLength = 32;
    /// Recomputing the diffusers' rotations for every sample of a ramp would cost too much.
    static constexpr int diffusionUpdateInterval = 5;
    static constexpr double initialTempo = 100;

    bool inactive_ = true;
    bool copyingParameters_ = false;
    int inputChannelMode_ = 0;
    int outputChannelMode_ = 0;
    std::array<float, delayParamCount> parameterValues_{};

    SmoothedParams smoothedParams_;
    LinearRamp<1> diffusionAmount_;
    int diffusionUpdateCountdown_ = diffusionUpdateInterval;
    LinearRamp<2, SlowLane> longRamp_;
    SwitchFades switchFades_;

    // The structure in force, which lags behind the parameters during a dip. A selector that has never been applied
    // is empty, so that its first value always is.
    Routing routing_ = Routing::Stereo;
    DelayStyle style_ = DelayStyle::Modern;
    std::optional<DelayStyle> lastStyle_;
    std::optional<int> lastQuality_;
    std::optional<int> lastTapeType_;
    ModulationMode modulationMode_ = ModulationMode::Off;
    std::bitset<modulationModeCount> modulationInLoop_;
    bool modulationOnDry_ = false;
    ModulationMode wetEffect_ = ModulationMode::Off;
    ModulationMode dryEffect_ = ModulationMode::Off;
    bool latencyCompensation_ = false;

    double hostTempo_ = initialTempo;
    double internalTempo_ = initialTempo;
    double tempo_ = initialTempo;

    bool tailActive_ = false;
    bool tailHold_ = false;
    std::uint64_t tailSamplesLeft_ = 0;

    InternalRate internalRate_;
    LevelMeter inputMeter_;
    InputSaturation saturation_;
    Ducker ducker_;
    LineModulation lineModulation_;
    StateVariableFilter4 outputFilter_;
    Limiter outputLimiter_;
    LevelMeter outputMeter_;
    DelayGroup::Rings sharedRings_; ///< The single group and group 1 never run together.
    DelayGroup::Rings group2Rings_;
    Group single_;
    Group group1_;
    Group group2_;
    ModulationEffects effects_;
};

} // namespace QV::DSP
