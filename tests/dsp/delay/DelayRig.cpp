/*
 * Builds a delay core from known values and plays signals through it the way a host would. The
 * constructor lays the parameters down in layers, each free to override the one before, and then
 * brings the core to its active state. Playing cuts a signal into short calls and gives the core
 * its control tick between them. The count of frames to the next tick is kept from one call to the
 * next, so signals played one after another sound like one long one.
 */
#include "DelayRig.h"

#include "dsp/tables/Seed.h"
#include "gp/runtime/AudioThread.h"

#include <algorithm>

namespace QV::TEST {

DelayRig::DelayRig(const Settings& settings, float sampleRate) {
    using enum DSP::DelayParam;
    GP::setupFloatingPointUnit();
    // The count starts anew before the core exists, so that rigs with the same settings get the
    // same noise and can be compared bit for bit.
    DSP::seedCounter = 1;
    core_ = std::make_unique<DSP::FXFDelay>();
    core_->setNumInputs(2);
    core_->setNumOutputs(2);
    core_->init();

    for (const DSP::DelayParam param : {Offset,
                                        LevelRatio,
                                        DryBalance,
                                        WetBalance,
                                        Width,
                                        Group1Offset,
                                        Group1LevelRatio,
                                        Group2Offset,
                                        Group2LevelRatio,
                                        GroupMix,
                                        GroupFeedbackBalance,
                                        DualDryBalance,
                                        Group1Balance,
                                        Group2Balance,
                                        DualWidth,
                                        PhaserMix,
                                        PhaserFeedback,
                                        PhaserRate,
                                        FilterCutoff,
                                        FilterDepth,
                                        FilterRate,
                                        DiffusionAmount,
                                        DiffusionSize,
                                        DiffusionModulation})
        core_->setParameter(param, 0.5f);
    for (const DSP::DelayParam param : {Mix, HighCut, TimeMode, FollowHostTempo, PhaserSpread, FilterStereoPhase,
                                        FilterInLoop, DiffusionDense, VintageQuality})
        core_->setParameter(param, 1);
    set({{InputGain, DSP::unityGainValue},
         {OutputGain, DSP::unityGainValue},
         {Time, freeTime(500)},
         {PingPong, 0},
         {Style, 0}});
    set(settings);

    // The caller's settings come last of the layers and before this, so the core starts at them
    // and has nothing to fade from.
    core_->prepare(sampleRate, controlBlock);
    core_->reset();
    core_->activate();
}

void DelayRig::set(const Settings& settings) {
    for (const auto [param, value] : settings)
        core_->setParameter(param, value);
}

void DelayRig::process(std::span<float> left, std::span<float> right, int blockSize) {
    for (std::size_t done = 0; done < left.size();) {
        // The smallest of three limits, so that no call runs across a tick: blocks of 37 give
        // calls of 37, 37, 37 and 17 frames, and then the tick at 128. The block size must be at
        // least 1 for the loop to advance, and the right side at least as long as the left, whose
        // length alone counts.
        const int frames = std::min({static_cast<int>(left.size() - done), blockSize, framesToTick_});
        const std::array channels{&left[done], &right[done]};
        core_->process(channels.data(), channels.data(), frames);
        done += frames;
        framesToTick_ -= frames;
        if (framesToTick_ > 0) continue;
        core_->controlTick();
        framesToTick_ = controlBlock;
    }
}

Stereo DelayRig::play(Stereo signal, int blockSize) {
    process(signal.left, signal.right, blockSize);
    return signal;
}

} // namespace QV::TEST
