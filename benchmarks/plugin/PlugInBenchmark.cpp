#include "host/Instance.h"
#include "support/PrivateHome.h"
#include "support/Signals.h"

#include <benchmark/benchmark.h>

/// What the whole plug-in costs a host, measured through the library as it ships.
namespace QV::TEST {
namespace {

constexpr float sampleRate = 48000;

HOST::Entry entry() {
    static const HOST::Library library(VANTREL_LIBRARY);
    return library.mainEntry();
}

/// Blocks of `range(0)` frames, with `range(1)` parameter changes before each. The counter is CPU time per second of
/// sound.
void play(benchmark::State& state) {
    const auto frames = static_cast<std::size_t>(state.range(0));
    HOST::Instance plugIn(entry());
    const std::int32_t feedback = plugIn.parameterIndex("Feedback");
    plugIn.setParameter(feedback, 0.5f);
    plugIn.resume(sampleRate, static_cast<std::int32_t>(frames));

    Signal input = noise(frames, 1, 0.25f), left(frames), right(frames);
    int changes = 0;
    for (auto _ : state) {
        for (int i = 0; i < state.range(1); ++i)
            plugIn.setParameter(feedback, static_cast<float>(++changes % 64) / 128);
        plugIn.process(std::array{input.data(), input.data()}, std::array{left.data(), right.data()}, frames);
    }
    state.counters["per second"] = {static_cast<double>(frames) / sampleRate,
                                    benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert};
}
BENCHMARK(play)->ArgsProduct({{16, 64, 512}, {0, 4}});

/// With `range(0)` other instances alive; without any, the module starts and stops too.
void createAndClose(benchmark::State& state) {
    std::optional<HOST::Instance> other;
    if (state.range(0) > 0) other.emplace(entry());
    for (auto _ : state)
        HOST::Instance(entry()).resume(sampleRate);
}
BENCHMARK(createAndClose)->DenseRange(0, 1)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void saveAndLoad(benchmark::State& state) {
    HOST::Instance plugIn(entry());
    for (auto _ : state)
        plugIn.setChunk(plugIn.chunk());
}
BENCHMARK(saveAndLoad)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace QV::TEST

int main(int argc, char** argv) {
    const QV::TEST::PrivateHome home;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
}
