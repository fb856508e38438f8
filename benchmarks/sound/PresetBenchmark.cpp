#include "gp/storage/StorageStreams.h"
#include "sound/ItemIterator.h"
#include "sound/Repository.h"
#include "sound/RepositoryFactory.h"
#include "sound/support/MemoryStreams.h"
#include "support/Files.h"

#include <benchmark/benchmark.h>

namespace QV::SOUND {
namespace {

constexpr std::int64_t delayParameterCount = 39;
constexpr std::int64_t enoughForLevelTwo = 8000;

/// Shaped like the plug-in's presets: a description, and packed state of named values.
void addPreset(Repository& repository, std::int64_t parameterCount) {
    const HPreset preset = repository.addPreset(repository.root());
    SoundMetadata& metadata = *repository.soundMetadata(preset);
    metadata.soundName = "Dotted Eighth Tape";
    metadata.setFlags(AttributeTaxonomy::effects);
    metadata.addSubtype("Delay", "Space Echo");
    repository.setContentCompressed(preset, true);
    const auto writeState = [&](GP::Stream& stream) {
        for (std::int64_t index = 0; index < parameterCount; ++index) {
            stream.writeString("D" + std::to_string(index));
            stream.writeFloat(1.0f / static_cast<float>(index % 17 + 1));
        }
        return true;
    };
    repository.setPresetChunkWriter(preset, writeState, false);
}

class Presets : public benchmark::Fixture {
protected:
    void SetUp(benchmark::State& state) override {
        setItemFactory(&RepositoryFactory::instance());
        source = std::make_unique<Repository>();
        addPreset(*source, state.range(0));
    }

    template <class Read>
    static void measureReading(benchmark::State& state, Read read) {
        for (auto _ : state) {
            Repository repository;
            if (!isSuccess(read(repository))) return state.SkipWithError("the preset was refused");
            benchmark::DoNotOptimize(repository.soundMetadata(ItemIterator<HPreset>(repository.root()).current()));
        }
    }

    std::unique_ptr<Repository> source;
};

BENCHMARK_DEFINE_F(Presets, ReadFromMemory)(benchmark::State& state) {
    ScratchWriter stored;
    source->write(stored);
    measureReading(state, [&](Repository& repository) {
        SpanReader stream(stored.written());
        return repository.read(stream);
    });
}

BENCHMARK_DEFINE_F(Presets, ReadFromFile)(benchmark::State& state) {
    const TEST::TemporaryFolder folder;
    const std::filesystem::path path = folder / "Preset.qvfx";
    source->writeFile(path);
    measureReading(state, [&](Repository& repository) { return repository.readFile(path); });
}

/// Value by value, as a caller that hands the repository its own stream reads.
BENCHMARK_DEFINE_F(Presets, ReadFromMappedFile)(benchmark::State& state) {
    const TEST::TemporaryFolder folder;
    const std::filesystem::path path = folder / "Preset.qvfx";
    source->writeFile(path);
    measureReading(state, [&](Repository& repository) {
        GP::FileStream stream;
        return stream.file().openMapped(path, GP::OpenMode::Read) ? repository.read(stream) : Result::CannotOpen;
    });
}

BENCHMARK_DEFINE_F(Presets, WriteToMemory)(benchmark::State& state) {
    for (auto _ : state) {
        ScratchWriter stream;
        if (!isSuccess(source->write(stream))) return state.SkipWithError("the preset was not written");
    }
}

BENCHMARK_REGISTER_F(Presets, ReadFromMemory)->Arg(delayParameterCount)->Arg(enoughForLevelTwo);
BENCHMARK_REGISTER_F(Presets, ReadFromFile)->Arg(delayParameterCount);
BENCHMARK_REGISTER_F(Presets, ReadFromMappedFile)->Arg(delayParameterCount)->Arg(enoughForLevelTwo);
BENCHMARK_REGISTER_F(Presets, WriteToMemory)->Arg(delayParameterCount)->Arg(enoughForLevelTwo);

} // namespace

} // namespace QV::SOUND
