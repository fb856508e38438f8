#include "fxf/db/qvs/QVSPresetFile.h"
#include "sound/ItemIterator.h"
#include "sound/Repository.h"
#include "support/ChildProcess.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace QV::TEST {
namespace {

namespace fs = std::filesystem;

/// The factory presets as a build writes them: each file's name with the id of its preset.
std::map<std::string, SOUND::Uuid> writtenPresets(const fs::path& folder) {
    ChildProcess writer({VANTREL_WRITE_FACTORY_PRESETS, folder.string()});
    EXPECT_EQ(writer.wait(), 0) << writer.errors();
    std::map<std::string, SOUND::Uuid> presets;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const auto repository = FXF::DB::createRepository();
        EXPECT_TRUE(isSuccess(repository->readFile(entry.path()))) << entry.path();
        // Each holds one preset.
        const SOUND::HPreset preset = SOUND::ItemIterator<SOUND::HPreset>(repository->root()).current();
        const SOUND::Uuid* id = preset.isValid() ? repository->itemUuid(preset) : nullptr;
        EXPECT_NE(id, nullptr) << entry.path();
        if (id) presets.emplace(entry.path().filename(), *id);
    }
    return presets;
}

// A project names its factory preset by the preset's id: one that changed with each build would leave every project
// on a factory preset marked as changed after an update, its preset no longer found.
TEST(FactoryPresetFiles, GiveEachPresetTheSameIdInEveryBuildAndEveryPresetAnIdOfItsOwn) {
    const TemporaryFolder folder;
    const auto first = writtenPresets(folder / "first");
    const auto second = writtenPresets(folder / "second");
    ASSERT_GT(first.size(), 1);
    EXPECT_EQ(first, second);

    std::vector<SOUND::Uuid> ids;
    for (const auto& [name, id] : first) {
        EXPECT_EQ(std::ranges::count(ids, id), 0) << name << " has the id of another";
        ids.push_back(id);
    }
}

} // namespace
} // namespace QV::TEST
