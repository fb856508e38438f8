// What a large collection of user presets adds to opening the first instance, which scans them all, and what a large
// settings file adds, which start-up consults many times.

#include "host/Instance.h"
#include "support/PrivateHome.h"

#include <benchmark/benchmark.h>
#include <fmt/core.h>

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

/// About 100 bytes a key, as other programs of the company would leave them.
std::string settingsOfOtherPrograms(std::int64_t keys) {
    std::string text = "{";
    for (std::int64_t key = 0; key < keys; ++key) {
        text += fmt::format(R"({}"Software\\Quorvel\\Other {}": {{"Path": "/opt/quorvel/other/{}", "Runs": {}}})",
                            key == 0 ? "\n" : ",\n", key, key, key);
    }
    return text + "\n}\n";
}

void openFirstInstanceWithSettings(benchmark::State& state) {
    fs::remove_all(TEST::homeFolder() / "Documents/Quorvel/Vantrel");
    const std::string settings = settingsOfOtherPrograms(state.range(0));
    TEST::writeFile(TEST::homeFolder() / ".config/Quorvel/registry.json", settings);
    state.counters["bytes"] = static_cast<double>(settings.size());

    const HOST::Library library(VANTREL_LIBRARY);
    for (auto _ : state) {
        std::optional<HOST::Instance> first(library.mainEntry());
        state.PauseTiming();
        first.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(openFirstInstanceWithSettings)
    ->ArgName("keys")
    ->Arg(0)
    ->Arg(12'000)
    ->Arg(39'000)
    ->MeasureProcessCPUTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace QV

int main(int argc, char** argv) {
    const QV::TEST::PrivateHome home;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
}
