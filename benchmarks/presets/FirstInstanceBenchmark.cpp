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

/// Times making the first instance of a process, and leaves out closing it again.
void timeFirstInstances(benchmark::State& state, const HOST::Library& library) {
    for (auto _ : state) {
        std::optional<HOST::Instance> first(library.mainEntry());
        state.PauseTiming();
        first.reset();
        state.ResumeTiming();
    }
}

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
    timeFirstInstances(state, library);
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

/// Keys of other programs of the company, about 80 bytes each with their notes.
std::string settingsOfOtherPrograms(std::int64_t keys, std::int64_t notesBytes) {
    const std::string notes(static_cast<std::size_t>(notesBytes), 'n');
    std::string text = "{";
    for (std::int64_t key = 0; key < keys; ++key) {
        text +=
            fmt::format(R"({}"Software\\Quorvel\\Other {}": {{"Path": "/opt/other/{}", "Runs": {}, "Notes": "{}"}})",
                        key == 0 ? "\n" : ",\n", key, key, key, notes);
    }
    return text + "\n}\n";
}

void openFirstInstanceWithSettings(benchmark::State& state) {
    fs::remove_all(TEST::homeFolder() / "Documents/Quorvel/Vantrel");
    const std::string settings = settingsOfOtherPrograms(state.range(0), state.range(1));
    TEST::writeFile(TEST::homeFolder() / ".config/Quorvel/registry.json", settings);
    state.counters["bytes"] = static_cast<double>(settings.size());

    timeFirstInstances(state, HOST::Library(VANTREL_LIBRARY));
}

// A megabyte as many small keys, and as a few large ones.
BENCHMARK(openFirstInstanceWithSettings)
    ->ArgNames({"keys", "notes"})
    ->Args({0, 0})
    ->Args({11'250, 0})
    ->Args({100, 10'000})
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
