// What the delay engine costs at the product's settings: per stereo frame in blocks of 128, in its slowest block while
// modes are switched, and to create.

#include "delay/DelayRig.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <time.h>

#include <algorithm>

namespace QV::TEST {
namespace {

using enum DSP::DelayParam;
using DSP::DelayStyle;
using DSP::valueOf;

constexpr int blockSize = DelayRig::controlBlock;

const Settings modern{{LowCut, 0.3f}, {HighCut, 0.6f}};
const Settings modernSaturated{{LowCut, 0.3f}, {HighCut, 0.6f}, {Saturation, 0.5f}};
const Settings vintagePingPongPhaser{
    {Style, valueOf(DelayStyle::Vintage)}, {PingPong, 1}, {ModulationMode, valueOf(DSP::ModulationMode::Phaser)}};
const Settings diffusionWideFilter{{Style, valueOf(DelayStyle::Diffusion)},
                                   {LowCut, 0.05f},
                                   {StereoSpread, 0.3f},
                                   {ModulationMode, valueOf(DSP::ModulationMode::Filter)}};

/// A core with half feedback that has been playing noise for two seconds.
class Player {
public:
    // The two extra settings come after the caller's. At 48000 Hz the loop plays 2 * 48000 / 128 =
    // 750 blocks, at 96000 Hz 1500, so what gets measured is a rig with echoes in it and not an
    // empty one.
    explicit Player(const Settings& settings, float sampleRate = 48000)
        : rig_(settings + Settings{{Mix, 0.5f}, {Feedback, 0.5f}}, sampleRate) {
        for (int block = 0; block < 2 * sampleRate / blockSize; ++block)
            playBlock();
    }

    DelayRig& rig() { return rig_; }
    // Clears the input but leaves the rig alone, so the blocks that follow hold what is left of
    // the noise.
    void mute() { std::ranges::fill(input_, 0.0f); }

    void playBlock() {
        // The modulus is 65536 - 256 = 65280, or 510 blocks, so the position stays a multiple of
        // 128 and is at most 65152. The right channel reads one block further on and ends at
        // 65408, within the signal. Any change to the signal's length or to that offset has to
        // keep this margin.
        position_ = (position_ + blockSize) % (input_.size() - 2 * blockSize);
        std::copy_n(&input_[position_], blockSize, left_.begin());
        std::copy_n(&input_[position_ + blockSize], blockSize, right_.begin());
        rig_.process(left_, right_);
    }

private:
    DelayRig rig_;
    Signal input_ = noise(1 << 16, 1, 0.5f);
    std::size_t position_ = 0;
    std::array<float, blockSize> left_{};
    std::array<float, blockSize> right_{};
};

void measureFrames(benchmark::State& state, Player& player) {
    using benchmark::Counter;
    for ([[maybe_unused]] const auto iteration : state)
        player.playBlock();
    // With these flags the counter multiplies 128 by the iterations, divides by the time and
    // inverts the result, which gives the time per frame: 1000 iterations in 0.128 s read as 1
    // microsecond.
    state.counters["frame"] = Counter(blockSize, Counter::kIsIterationInvariantRate | Counter::kInvert);
}

void signal(benchmark::State& state, const Settings& settings, float sampleRate = 48000) {
    Player player(settings, sampleRate);
    measureFrames(state, player);
}

void decayingTail(benchmark::State& state, const Settings& settings) {
    Player player(settings);
    // Must follow the construction, whose noise fills the rig. The tail fades as the iterations go
    // on, so a longer run measures quieter blocks.
    player.mute();
    measureFrames(state, player);
}

// Processor time of the calling thread, so a block is not charged for the time in which another
// process has the core.
double threadMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) * 1e-3;
}

/// A block lasts 2667 microseconds.
void modeSwitches(benchmark::State& state) {
    constexpr int blocksPerSwitch = 50;
    // Names every parameter that the other two settings touch. One left out here would carry over
    // into the next iteration.
    const Settings backToModern{{Style, 0}, {PingPong, 0}, {StereoSpread, 0}, {ModulationMode, 0}, {LowCut, 0.3f}};
    Player player({{Time, 1}});
    double slowest = 0;
    for ([[maybe_unused]] const auto iteration : state) {
        for (const Settings* settings : {&vintagePingPongPhaser, &diffusionWideFilter, &backToModern}) {
            // Lies outside the timed span: the figure holds what a switch costs the blocks after
            // it, not the call itself.
            player.rig().set(*settings);
            for (int block = 0; block < blocksPerSwitch; ++block) {
                const double start = threadMicroseconds();
                player.playBlock();
                slowest = std::max(slowest, threadMicroseconds() - start);
            }
        }
    }
    state.counters["slowestBlockUs"] = slowest;
}

double heapMebibytes() {
    // Blocks that malloc maps on their own, as it does with large ones, are missing from uordblks
    // and counted in hblkhd, so it takes both to see big buffers.
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<double>(heap.uordblks + heap.hblkhd) / (1 << 20);
}

void creation(benchmark::State& state) {
    // Keeps the rigs alive until the heap is read, so the growth divided by their number is the
    // share of one.
    std::vector<DelayRig> rigs;
    const double before = heapMebibytes();
    for ([[maybe_unused]] const auto iteration : state)
        rigs.emplace_back();
    state.counters["MiB"] = (heapMebibytes() - before) / static_cast<double>(rigs.size());
}

BENCHMARK_CAPTURE(signal, modern, modern);
BENCHMARK_CAPTURE(signal, modernSaturated, modernSaturated);
BENCHMARK_CAPTURE(signal, modernAt96k, modern, 96000);
BENCHMARK_CAPTURE(signal, vintagePingPongPhaser, vintagePingPongPhaser);
BENCHMARK_CAPTURE(signal, diffusionWideFilter, diffusionWideFilter);
BENCHMARK_CAPTURE(decayingTail, modern, modern);
BENCHMARK_CAPTURE(decayingTail, vintagePingPongPhaser, vintagePingPongPhaser);
BENCHMARK_CAPTURE(decayingTail, diffusionWideFilter, diffusionWideFilter);
// A maximum tends to grow with the number of blocks, so the count is fixed: 10 iterations of 3
// switches with 50 blocks are 1500 blocks.
BENCHMARK(modeSwitches)->Iterations(10);
BENCHMARK(creation)->Iterations(8)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace QV::TEST
