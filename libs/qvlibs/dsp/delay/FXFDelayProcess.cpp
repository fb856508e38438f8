#include "dsp/delay/FXFDelay.h"

#include "dsp/HotPath.h"

#include <algorithm>
#include <array>
#include <span>

namespace QV::DSP {

namespace {

bool isStereo(int channelMode) {
    return channelMode == 0 || channelMode == 2;
}

float midOf(StereoFrame frame) {
    return (frame.left + frame.right) * 0.5f;
}

} // namespace

void FXFDelay::process(const float* const* inputs, float* const* outputs, int frames) {
    if (frames < 0 || !internalRate_.isPrepared()) return;
    const float* rightInput = inputs[isStereo(inputChannelMode_) ? 1 : 0];
    int done = 0;
    do {
        const int count = std::min(frames - done, internalRate_.hostBlockSize());
        const InternalRate::Block block = internalRate_.enter(inputs[0] + done, rightInput + done, count);
        processBlock(block);
        countDownTail(block.left.size());
        internalRate_.leave(block, outputs[0] + done, isStereo(outputChannelMode_) ? outputs[1] + done : nullptr,
                            count);
        done += count;
    } while (done < frames);
}

// One function with everything inlined, so that a frame stays in registers from stage to stage.
VANTREL_HOT_PATH void FXFDelay::processBlock(InternalRate::Block block) {
    // A switch that lands could change the effect halfway through a run.
    if (wetEffect_ != ModulationMode::Off && !modulationOnDry_ && switchFades_.isSettled())
        return processWithEffectApart(block);

    // Only a parameter or a control tick sets a control moving, so once all are at rest they stay so for the block.
    bool controlsMoving = true;
    for (std::size_t i = 0; i < block.left.size(); ++i) {
        if (controlsMoving) {
            controlsMoving = advanceControls();
            if (!controlsMoving && !isDual(routing_) && single_.network.isSteady())
                return withSteadyStyle<false>([&]<SteadyForm form>() {
                    processSteadyFrames<form>(block.left.subspan(i), block.right.subspan(i));
                });
            if (!controlsMoving && !isDual(routing_) && playsBare())
                return processBareFrames(block.left.subspan(i), block.right.subspan(i));
        }
        const StereoFrame output = processFrame({block.left[i], block.right[i]});
        block.left[i] = output.left;
        block.right[i] = output.right;
    }
}

/// The single group is bare, and no effect plays around it either: then its frames call out for nothing, which keeps
/// them in the vector registers.
bool FXFDelay::playsBare() const {
    return single_.network.isBare() && wetEffect_ == ModulationMode::Off && dryEffect_ == ModulationMode::Off;
}

/// A function of its own, so that the code of the other paths stays as it would be without it.
[[gnu::noinline]] VANTREL_HOT_PATH void FXFDelay::processBareFrames(std::span<float> left, std::span<float> right) {
    withSteadyStyle<true>([&]<SteadyForm form>() { processSteadyFrames<form>(left, right); });
}

/// The effect on the echoes is outside the loops, so a run of frames can leave the network before it reaches them:
/// the effect then works through them one after another without the network's work in between, and keeps its
/// chain of samples going from frame to frame.
void FXFDelay::processWithEffectApart(InternalRate::Block block) {
    bool controlsMoving = true;
    for (std::size_t first = 0; first < block.left.size(); first += runLength) {
        const std::size_t count = std::min(runLength, block.left.size() - first);
        const std::span left = block.left.subspan(first, count);
        const std::span right = block.right.subspan(first, count);
        if (controlsMoving) controlsMoving = advanceControls();
        if (!controlsMoving) {
            processSteadyRun(left, right);
            continue;
        }
        std::array<NetworkFrame, runLength> run;
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0 && controlsMoving) controlsMoving = advanceControls();
            run[i] = networkFrame({left[i], right[i]});
        }
        for (NetworkFrame& frame : std::span(run).first(count))
            frame.echoes.wet = effects_.process(wetEffect_, frame.echoes.wet);
        for (std::size_t i = 0; i < count; ++i) {
            const StereoFrame output = finishFrame(run[i], ModulationMode::Off);
            left[i] = output.left;
            right[i] = output.right;
        }
    }
}

/// With every control at rest, the frames of a run differ only in their input and their echoes, so that only these
/// wait for the effect.
void FXFDelay::processSteadyRun(std::span<float> left, std::span<float> right) {
    // Fades at rest are mostly all the way in, and a gain of exactly 1 then drops out of every product.
    switchFades_.gain() == 1 ? processSteadyRun<true>(left, right) : processSteadyRun<false>(left, right);
}

/// `fadedIn` while the switches' fades leave the gain at 1.
template <bool fadedIn>
void FXFDelay::processSteadyRun(std::span<float> left, std::span<float> right) {
    std::array<StereoFrame, runLength> inputs;
    std::array<StereoFrame, runLength> echoes;
    NetworkFrame frame = frameControls(fadedIn ? 1 : switchFades_.gain());
    // Nothing in a run can set a line moving, nor change the style.
    if (!isDual(routing_) && single_.network.isSteady()) {
        withSteadyStyle<false>([&]<SteadyForm form>() { enterSteadyRun<form>(frame, left, right, inputs, echoes); });
    } else {
        for (std::size_t i = 0; i < left.size(); ++i) {
            const NetworkFrame entered = networkFrame({left[i], right[i]});
            inputs[i] = entered.input;
            echoes[i] = entered.echoes.wet;
        }
    }
    effects_.process(wetEffect_, std::span(echoes).first(left.size()));
    for (std::size_t i = 0; i < left.size(); ++i) {
        frame.input = inputs[i];
        frame.echoes.wet = echoes[i];
        const StereoFrame output = finishFrame(frame, ModulationMode::Off);
        left[i] = output.left;
        right[i] = output.right;
    }
}

/// The inputs and echoes that `networkFrame` gives, for a run of the single group steady in `form`. `frame` holds the
/// run's controls.
template <SteadyForm form>
void FXFDelay::enterSteadyRun(NetworkFrame frame, std::span<const float> left, std::span<const float> right,
                              std::span<StereoFrame> inputs, std::span<StereoFrame> echoes) {
    for (std::size_t i = 0; i < left.size(); ++i) {
        enterSteadyFrame<form>(frame, {left[i], right[i]});
        inputs[i] = frame.input;
        echoes[i] = frame.echoes.wet;
    }
}

/// What `processFrame` does for the rest of a block, once every control is at rest and the single group is steady in
/// `form`.
template <SteadyForm form>
void FXFDelay::processSteadyFrames(std::span<float> left, std::span<float> right) {
    NetworkFrame frame = frameControls(switchFades_.gain());
    const ModulationMode outputEffect = modulationOnDry_ ? wetEffect_ : ModulationMode::Off;
    for (std::size_t i = 0; i < left.size(); ++i) {
        enterSteadyFrame<form>(frame, {left[i], right[i]});
        StereoFrame output;
        if constexpr (form.bare) {
            output = finishBareFrame(frame);
        } else {
            if (!modulationOnDry_) frame.echoes.wet = applyEffect(wetEffect_, frame.echoes.wet);
            output = finishFrame(frame, outputEffect);
        }
        left[i] = output.left;
        right[i] = output.right;
    }
}

/// Sets the input and echoes of `frame`, which holds the fade, as `networkFrame` would for the single group steady in
/// `form`.
template <SteadyForm form>
inline void FXFDelay::enterSteadyFrame(NetworkFrame& frame, StereoFrame input) {
    advanceLineModulation(form.style);
    frame.input = enterInput(input);
    const StereoFrame send = shapeInput(frame.input, frame.fade, form.style);
    frame.echoes.wet = singleEchoes(send, singleTaps<true, form>(send, frame.fade), frame.fade, form.style);
}

[[gnu::noinline]] bool FXFDelay::advanceControls() {
    smoothedParams_.advance();
    if (smoothedParams_.isRamping()) updateMovingLanes();

    diffusionAmount_.advance();
    if (diffusionAmount_.isRamping() && --diffusionUpdateCountdown_ == 0) {
        diffusionUpdateCountdown_ = diffusionUpdateInterval;
        updateDiffusionAmount();
    }
    longRamp_.advance();
    for (const SlowLane lane : {SlowLane::DiffusionSize, SlowLane::ModernModDepth})
        if (longRamp_.isMoving(lane)) updateSlowLane(lane);

    bool moving = smoothedParams_.isRamping() || diffusionAmount_.isRamping() || longRamp_.isRamping();
    moving |= saturation_.advance();
    moving |= switchFades_.advance([this](Switch which) { landSwitch(which); });
    if (isDual(routing_)) {
        moving |= glideTimes(group1_);
        moving |= glideTimes(group2_);
    } else {
        moving |= glideTimes(single_);
    }
    return moving;
}

inline StereoFrame FXFDelay::processFrame(StereoFrame input) {
    NetworkFrame frame = networkFrame(input);
    if (!modulationOnDry_) frame.echoes.wet = applyEffect(wetEffect_, frame.echoes.wet);
    return finishFrame(frame, modulationOnDry_ ? wetEffect_ : ModulationMode::Off);
}

/// Calls `action` with the single group's form, in the style in force and bare or not, as its template argument.
template <bool bare, typename Action>
inline void FXFDelay::withSteadyStyle(Action action) {
    switch (style_) {
    case DelayStyle::Modern: return action.template operator()<SteadyForm{DelayStyle::Modern, bare}>();
    case DelayStyle::Tape: return action.template operator()<SteadyForm{DelayStyle::Tape, bare}>();
    case DelayStyle::Bucket: return action.template operator()<SteadyForm{DelayStyle::Bucket, bare}>();
    case DelayStyle::Vintage: return action.template operator()<SteadyForm{DelayStyle::Vintage, bare}>();
    case DelayStyle::Diffusion: return action.template operator()<SteadyForm{DelayStyle::Diffusion, bare}>();
    }
}

inline FXFDelay::NetworkFrame FXFDelay::networkFrame(StereoFrame input) {
    advanceLineModulation(style_);
    const float fade = switchFades_.gain();
    input = enterInput(input);
    const StereoFrame send = shapeInput(input, fade, style_);
    NetworkFrame frame = frameControls(fade);
    frame.input = input;
    frame.echoes.wet =
        isDual(routing_) ? dualNetwork(send, fade) : singleEchoes(send, singleTaps<false>(send, fade), fade, style_);
    return frame;
}

inline void FXFDelay::advanceLineModulation(DelayStyle style) {
    hasCleanLines(style) ? lineModulation_.advanceSine() : lineModulation_.advanceTriangles();
}

inline StereoFrame FXFDelay::enterInput(StereoFrame input) {
    input = input * smoothedParams_[Lane::InputGain];
    inputMeter_.follow(input);
    return input;
}

/// A frame with the controls that the output stage will take for it, still without its input and echoes.
inline FXFDelay::NetworkFrame FXFDelay::frameControls(float fade) const {
    const Echoes echoes =
        isDual(routing_) ? Echoes{{}, smoothedParams_[Lane::DualWidth], lanePair(Lane::DualDryLeft, Lane::DualDryRight)}
                         : Echoes{{}, smoothedParams_[Lane::Width], lanePair(Lane::DryLeft, Lane::DryRight)};
    return {.input = {},
            .echoes = echoes,
            .fade = fade,
            .dryGain = smoothedParams_[Lane::DryGain],
            .outputGain = smoothedParams_[Lane::OutputGain]};
}

/// `outputEffect` serves the mixed signal.
inline StereoFrame FXFDelay::finishFrame(const NetworkFrame& frame, ModulationMode outputEffect) {
    return limitOutput(frame, applyEffect(outputEffect, mixOutput(frame)));
}

/// `finishFrame` where no effect plays.
inline StereoFrame FXFDelay::finishBareFrame(const NetworkFrame& frame) {
    return limitOutput(frame, mixOutput<false>(frame));
}

inline StereoFrame FXFDelay::limitOutput(const NetworkFrame& frame, StereoFrame output) {
    const StereoFrame limited = limitWithHeadroom(outputLimiter_, output * (frame.fade * frame.outputGain));
    outputMeter_.follow(limited);
    return limited;
}

inline StereoFrame FXFDelay::shapeInput(StereoFrame input, float fade, DelayStyle style) {
    const StereoFrame trimmed = input * smoothedParams_[Lane::InputTrim];
    if (style == DelayStyle::Modern) return saturation_.process(trimmed, fade) * fade;
    const float boost = style == DelayStyle::Bucket ? 2 * smoothedParams_[Lane::BucketDrive] + 1 : 1;
    return trimmed * (fade * fade * boost);
}

/// The single group's taps for the input that `shapeInput` gives. With `steady`, for a group that plays
/// `steadyForm.style` and is steady, or bare where `steadyForm` says so.
template <bool steady, SteadyForm steadyForm>
inline StereoFrame FXFDelay::singleTaps(StereoFrame input, float fade) {
    const float mid = midOf(input);
    if (routing_ == Routing::PingPongRight) input = {0, mid};
    if (routing_ == Routing::PingPongLeft) input = {mid, 0};

    const float firstTap = smoothedParams_[Lane::FirstTap];
    return steady ? single_.network.processSteady<steadyForm>(input, fade, firstTap)
                  : single_.network.process(input, fade, firstTap);
}

/// The echoes of the single group from its taps and the input they came from.
inline StereoFrame FXFDelay::singleEchoes(StereoFrame input, StereoFrame taps, float fade, DelayStyle style) {
    ducker_.follow(midOf(input));
    const StereoFrame gains =
        lanePair(Lane::WetLeft, Lane::WetRight) * (smoothedParams_[Lane::WetGain] * ducker_.gain());
    return filterEchoes(taps * gains, style) * fade;
}

[[gnu::noinline]] StereoFrame FXFDelay::dualNetwork(StereoFrame input, float fade) {
    const StereoFrame first = group1_.network.process(input, fade, smoothedParams_[Lane::Group1FirstTap]);
    const StereoFrame secondInput = routing_ == Routing::Series ? first : input;
    const StereoFrame second = group2_.network.process(secondInput, fade, smoothedParams_[Lane::Group2FirstTap]);

    const StereoFrame sum = first * lanePair(Lane::Group1Left, Lane::Group1Right) * smoothedParams_[Lane::Group1Level] +
                            second * lanePair(Lane::Group2Left, Lane::Group2Right) * smoothedParams_[Lane::Group2Level];
    return filterEchoes(sum * smoothedParams_[Lane::WetGain], style_);
}

inline StereoFrame FXFDelay::filterEchoes(StereoFrame wet, DelayStyle style) {
    return style == DelayStyle::Vintage ? frameOf(outputFilter_.tick(lanesOf(wet)).low) : wet;
}

/// Without `dryEffect`, for a dry effect that is off.
template <bool dryEffect>
inline StereoFrame FXFDelay::mixOutput(const NetworkFrame& frame) {
    const StereoFrame dry = frame.input * (frame.fade * frame.dryGain) * frame.echoes.dryBalance;
    return (widen(frame.echoes.wet, frame.echoes.width) + (dryEffect ? applyEffect(dryEffect_, dry) : dry)) *
           frame.fade;
}

inline StereoFrame FXFDelay::applyEffect(ModulationMode effect, StereoFrame signal) {
    return effect == ModulationMode::Off ? signal : processEffect(effect, signal);
}

/// Out of line: inline, every effect would sit in the frame loop of each style, which most blocks run without one.
[[gnu::noinline]] StereoFrame FXFDelay::processEffect(ModulationMode effect, StereoFrame signal) {
    return effects_.process(effect, signal);
}

void FXFDelay::countDownTail(std::uint64_t frames) {
    if (tailHold_) return;
    if (tailSamplesLeft_ >= frames) {
        tailSamplesLeft_ -= frames;
        return;
    }
    // The diffusers ring on for longer than the loop's gain tells.
    const bool stillRinging = style_ == DelayStyle::Diffusion && outputMeter_.leftDb() > LevelMeter::silenceDb;
    if (!stillRinging) tailActive_ = false;
}

} // namespace QV::DSP
