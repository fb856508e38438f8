// What a large collection of user presets adds to opening the first instance, which scans them all.

#include "host/Instance.h"
#include "support/PrivateHome.h"

#include <benchmark/benchmark.h>

namespace QV {
namespace {

namespace fs = std::filesystem;

constexpr int presetsPerFolder = 50;

void openFirstInstance(benchmark::State& state) {
    const fs::path folder = TEST::homeFolder() / "Documents/Quorvel/Vantrel";
    fs::remove_all(folder);
    const std::string preset = TEST::readFile(VANTREL_PRESET);
    for (int number = 0; number < state.range(0); ++number) {
        const std::string bank = "Bank " + std::to_string(number / presetsPerFolder);
        TEST::writeFile(folder / bank / ("Preset " + std::to_string(number) + ".qvfx"), preset);
    }

    // The first scan writes each copy's new name into it, which later ones need not.
    const HOST::Library library(VANTREL_LIBRARY);
    HOST::Instance{library.mainEntry()};

    for (auto _ : state) {
        std::optional<HOST::Instance> first(library.mainEntry());
        state.PauseTiming();
        first.reset();
        state.ResumeTiming();
    }
}

// The scan runs on the plug-in's UI thread, so the whole process is measured.
BENCHMARK(openFirstInstance)
    ->ArgName("presets")
    ->Arg(0)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->MeasureProcessCPUTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace QV

int main(int argc, char** argv) {
    const QV::TEST::PrivateHome home;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
}
