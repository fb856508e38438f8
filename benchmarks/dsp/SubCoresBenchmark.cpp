// The cost of one stereo frame in each of the delay's sub-cores and in the resampler, at the product's settings.

#include "ab/audio/PolyphaseResampler.h"
#include "dsp/cores/ChorusFlangerTCSCF.h"
#include "dsp/cores/Diffuser.h"
#include "dsp/cores/FreqShifter.h"
#include "dsp/cores/Limiter.h"
#include "dsp/cores/MicroShifter.h"
#include "dsp/cores/ModulatedFilter.h"
#include "dsp/cores/PitchShifter.h"
#include "dsp/cores/StonedPhaser.h"
#include "support/Signals.h"

#include <benchmark/benchmark.h>

namespace QV::DSP {
namespace {

constexpr int blockSize = 128;

void reportFrames(benchmark::State& state) {
    using benchmark::Counter;
    state.counters["frame"] = Counter(blockSize, Counter::kIsIterationInvariantRate | Counter::kInvert);
}

// Core cannot be deduced from a braced list of its own Param type, so callers name it. It has to
// offer the calls made below.
template <typename Core>
void measure(benchmark::State& state, std::initializer_list<std::pair<typename Core::Param, float>> settings) {
    Core core;
    core.init();
    core.prepare(48000, blockSize);
    // Parameters are set before reset and activate, so both run with the final settings and the
    // loop starts with nothing left to set.
    for (const auto& [param, value] : settings)
        core.setParameter(param, value);
    core.reset();
    core.activate();

    // One sample more than a block, because the right channel reads one ahead of the left: frame
    // 127 takes samples 127 and 128. Each iteration plays the same block again.
    const TEST::Signal input = TEST::noise(blockSize + 1, 1, 0.5f);
    for ([[maybe_unused]] const auto iteration : state) {
        // Runs once per 128 frames, so the figure per frame includes a 128th of its cost.
        core.controlTick();
        for (int frame = 0; frame < blockSize; ++frame) {
            const StereoFrame out = core.processFrame({input[frame], input[frame + 1]});
            // Without a use of the result the compiler could drop the processing. The sum makes
            // both channels count.
            benchmark::DoNotOptimize(out.left + out.right);
        }
    }
    reportFrames(state);
}

void limiter(benchmark::State& state) {
    using enum LimiterParam;
    // The enumerators are brought in per function because names such as Mix and Depth belong to
    // several of the cores and would clash in a shared scope.
    measure<Limiter>(state, {{InputGain, 1}, {OutputGain, 1}, {Release, 0.5f}});
}

void diffuser(benchmark::State& state) {
    using enum DiffuserParam;
    measure<Diffuser>(state, {{Dense, 1}, {Diffusion, 0.7f}, {Size, 0.5f}, {Modulation, 0.5f}});
}

void phaser(benchmark::State& state) {
    using enum PhaserParam;
    measure<StonedPhaser>(state, {{Color, 1}, {FeedbackAmount, 0.4f}, {Stages, 0.25f}, {StereoSpread, 1}, {Mix, 0.5f}});
}

void modulatedFilter(benchmark::State& state) {
    using enum ModulatedFilterParam;
    measure<ModulatedFilter>(state, {{Cutoff, 0.6f}, {Depth, 0.5f}, {Rate, 0.5f}, {StereoPhase, 1}});
}

void chorus(benchmark::State& state) {
    using enum ChorusFlangerParam;
    measure<ChorusFlangerTCSCF>(state, {{Depth, 0.5f}, {Tone, 0.5f}});
}

void freqShifter(benchmark::State& state) {
    using enum FreqShifterParam;
    measure<FreqShifter>(state, {{Shift, 0.6f}, {Mix, 1}});
}

void pitchShifter(benchmark::State& state) {
    using enum PitchShifterParam;
    measure<PitchShifter>(state, {{Character, 0}, {SemitonesA, 0.75f}, {Mix, 1}});
}

void microShifter(benchmark::State& state) {
    using enum MicroShifterParam;
    measure<MicroShifter>(state, {{DetuneLeft, 0.7f}, {DetuneRight, 0.3f}, {Mix, 1}, {Gain, 1}});
}

/// From the host's rate to 48 kHz and back, per host frame.
void resamplerPair(benchmark::State& state) {
    const auto hostRate = static_cast<float>(state.range(0));
    // Each direction needs a resampler of its own, set up once before the timing starts.
    AB::PolyphaseResampler there;
    AB::PolyphaseResampler back;
    there.setup(hostRate, 48000, 2, AB::ResamplerQuality::High);
    back.setup(48000, hostRate, 2, AB::ResamplerQuality::High);

    const TEST::Signal input = TEST::noise(blockSize + 1, 1);
    // Twice the block, as the inner side can hold more frames than the host's: 128 frames at 44100
    // Hz become about 139 at 48000 Hz, while at 96000 Hz they become 64.
    std::array<std::array<float, 2 * blockSize>, 4> buffers{};
    // The right channel is the same noise one sample later, hence the extra sample in the input.
    const std::array in{&input[0], &input[1]};
    const std::array internal{buffers[0].data(), buffers[1].data()};
    const std::array out{buffers[2].data(), buffers[3].data()};
    for ([[maybe_unused]] const auto iteration : state) {
        // Asked anew for each block, since the exact number need not be whole: 128 * 48000 / 44100
        // is 139.3.
        const std::uint32_t frames = there.outputFramesFor(blockSize);
        there.process(in.data(), blockSize, internal.data(), frames, 2);
        back.process(internal.data(), frames, out.data(), blockSize, 2);
    }
    // Divides by the 128 host frames, however many frames lie between the two resamplers.
    reportFrames(state);
}

BENCHMARK(limiter);
BENCHMARK(diffuser);
BENCHMARK(phaser);
BENCHMARK(modulatedFilter);
BENCHMARK(chorus);
BENCHMARK(freqShifter);
BENCHMARK(pitchShifter);
BENCHMARK(microShifter);
// The first rate makes the way there raise the rate and the way back lower it; with the other two
// it is the reverse.
BENCHMARK(resamplerPair)->Arg(44100)->Arg(96000)->Arg(192000);

} // namespace
} // namespace QV::DSP
