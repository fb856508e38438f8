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
        if (controlsMoving) controlsMoving = advanceControls();
        const StereoFrame output = processFrame({block.left[i], block.right[i]});
        block.left[i] = output.left;
        block.right[i] = output.right;
    }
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
    std::array<StereoFrame, runLength> inputs;
    std::array<StereoFrame, runLength> echoes;
    NetworkFrame frame{};
    const auto enter = [&]<bool steadyLines>() {
        for (std::size_t i = 0; i < left.size(); ++i) {
            frame = networkFrame<steadyLines>({left[i], right[i]});
            inputs[i] = frame.input;
            echoes[i] = frame.echoes.wet;
        }
    };
    // Nothing in a run can set a line moving.
    if (!isDual(routing_) && single_.network.isSteady())
        enter.operator()<true>();
    else
        enter.operator()<false>();
    effects_.process(wetEffect_, std::span(echoes).first(left.size()));
    for (std::size_t i = 0; i < left.size(); ++i) {
        frame.input = inputs[i];
        frame.echoes.wet = echoes[i];
        const StereoFrame output = finishFrame(frame, ModulationMode::Off);
        left[i] = output.left;
        right[i] = output.right;
    }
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

template <bool steadyLines>
inline FXFDelay::NetworkFrame FXFDelay::networkFrame(StereoFrame input) {
    hasCleanLines(style_) ? lineModulation_.advanceSine() : lineModulation_.advanceTriangles();
    const float fade = switchFades_.gain();

    input = input * smoothedParams_[Lane::InputGain];
    inputMeter_.follow(input);

    const StereoFrame send = shapeInput(input, fade);
    return {.input = input,
            .echoes = isDual(routing_) ? dualNetwork(send, fade) : singleNetwork<steadyLines>(send, fade),
            .fade = fade,
            .dryGain = smoothedParams_[Lane::DryGain],
            .outputGain = smoothedParams_[Lane::OutputGain]};
}

/// `outputEffect` serves the mixed signal.
inline StereoFrame FXFDelay::finishFrame(const NetworkFrame& frame, ModulationMode outputEffect) {
    const StereoFrame output = applyEffect(outputEffect, mixOutput(frame));
    const StereoFrame limited = limitWithHeadroom(outputLimiter_, output * (frame.fade * frame.outputGain));
    outputMeter_.follow(limited);
    return limited;
}

inline StereoFrame FXFDelay::shapeInput(StereoFrame input, float fade) {
    const StereoFrame trimmed = input * smoothedParams_[Lane::InputTrim];
    if (style_ == DelayStyle::Modern) return saturation_.process(trimmed, fade) * fade;
    const float boost = style_ == DelayStyle::Bucket ? 2 * smoothedParams_[Lane::BucketDrive] + 1 : 1;
    return trimmed * (fade * fade * boost);
}

template <bool steadyLines>
inline FXFDelay::Echoes FXFDelay::singleNetwork(StereoFrame input, float fade) {
    const float mid = (input.left + input.right) * 0.5f;
    ducker_.follow(mid);
    if (routing_ == Routing::PingPongRight) input = {0, mid};
    if (routing_ == Routing::PingPongLeft) input = {mid, 0};

    const float firstTap = smoothedParams_[Lane::FirstTap];
    const StereoFrame taps = steadyLines ? single_.network.processSteady(input, fade, firstTap)
                                         : single_.network.process(input, fade, firstTap);
    const StereoFrame gains =
        lanePair(Lane::WetLeft, Lane::WetRight) * (smoothedParams_[Lane::WetGain] * ducker_.gain());
    return {filterEchoes(taps * gains) * fade, smoothedParams_[Lane::Width], lanePair(Lane::DryLeft, Lane::DryRight)};
}

[[gnu::noinline]] FXFDelay::Echoes FXFDelay::dualNetwork(StereoFrame input, float fade) {
    const StereoFrame first = group1_.network.process(input, fade, smoothedParams_[Lane::Group1FirstTap]);
    const StereoFrame secondInput = routing_ == Routing::Series ? first : input;
    const StereoFrame second = group2_.network.process(secondInput, fade, smoothedParams_[Lane::Group2FirstTap]);

    const StereoFrame sum = first * lanePair(Lane::Group1Left, Lane::Group1Right) * smoothedParams_[Lane::Group1Level] +
                            second * lanePair(Lane::Group2Left, Lane::Group2Right) * smoothedParams_[Lane::Group2Level];
    return {filterEchoes(sum * smoothedParams_[Lane::WetGain]), smoothedParams_[Lane::DualWidth],
            lanePair(Lane::DualDryLeft, Lane::DualDryRight)};
}

inline StereoFrame FXFDelay::filterEchoes(StereoFrame wet) {
    return style_ == DelayStyle::Vintage ? frameOf(outputFilter_.tick(lanesOf(wet)).low) : wet;
}

inline StereoFrame FXFDelay::mixOutput(const NetworkFrame& frame) {
    const StereoFrame dry = frame.input * (frame.fade * frame.dryGain) * frame.echoes.dryBalance;
    return (widen(frame.echoes.wet, frame.echoes.width) + applyEffect(dryEffect_, dry)) * frame.fade;
}

inline StereoFrame FXFDelay::applyEffect(ModulationMode effect, StereoFrame signal) {
    return effect == ModulationMode::Off ? signal : effects_.process(effect, signal);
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
