#include "../sound/Layout.h"
#include "PresetLibrary.h"
#include "fxf/db/qvs/QVSPresetFile.h"
#include "fxf/db/qvs/QVSPresetManager.h"
#include "sound/Repository.h"

#include <gmock/gmock.h>

namespace QV::TEST {
namespace {

using namespace FXF::DB;
using namespace LAYOUT;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

std::string componentState(float gain) {
    return words({1, 0}) + u8(0) + u32(1) + text("G") + f32(gain);
}

std::string entryRecord(const std::string& path = text("/old/Lead.qvfx")) {
    return u8(0) + text("Lead") + path + itemId + soundInfo("") + u8(0) + u32(5);
}

const std::string tree = presetFile("Any", componentState(0.25f));
const std::string slot = componentState(0.75f) + entryRecord() + text("Other") + u8(1);

class SoundContainerPresets : public testing::Test {
protected:
    const PresetLibrary library;
    PresetRig rig;
};

TEST_F(SoundContainerPresets, ReadAndWriteTheStateRecordAsLaidOut) {
    const std::string tail = words({3, 1}) + byteString(slot) + entryRecord() + text("Shown");
    ASSERT_TRUE(rig.restore(u32(2) + tree + tail));
    EXPECT_EQ(rig.gain(), 0.25f);
    EXPECT_EQ(rig->presetName(), "Shown");
    EXPECT_FALSE(rig.component.isChanged());
    EXPECT_THAT(rig.state(), testing::AllOf(testing::StartsWith(u32(2)), testing::EndsWith(tail)));

    ASSERT_TRUE(rig->selectSlotA());
    EXPECT_EQ(rig.gain(), 0.75f);
    EXPECT_EQ(rig->presetName(), "Other");
    EXPECT_TRUE(rig.component.isChanged());
}

TEST_F(SoundContainerPresets, ReadOlderStateRecords) {
    const std::string oldSlots = words({2, 0}) + byteString("0123456789");
    ASSERT_TRUE(rig.restore(u32(2) + tree + oldSlots + entryRecord(fileReference("file:///a/b%20c.qvfx")) + text("X")));
    EXPECT_EQ(rig->currentEntry().path, "/a/b c.qvfx");
    EXPECT_EQ(rig->currentEntry().index, 5U);

    ASSERT_TRUE(rig.restore(u32(1) + tree + oldSlots + text("No entry")));
    EXPECT_EQ(rig->presetName(), "No entry");
    EXPECT_EQ(rig->currentEntry().name, "Lead");
    EXPECT_THAT(rig.state(), testing::HasSubstr(words({3, 0, 0}) + u8(0) + text("Lead"))) << "no slot was taken";
}

TEST_F(SoundContainerPresets, RefuseDamagedStateRecords) {
    const std::string end = entryRecord() + text("Shown");
    for (const std::string& record : {
             u32(0) + tree + words({3, 0, 0}) + end,
             u32(2) + tree + words({0, 0, 0}) + end,
             u32(2) + tree + words({3, 2, 0}) + end,
             u32(2) + tree + words({3, 0, 0xFFFFFFFF}) + end,
             u32(2) + tree + words({3, 0, 0}) + entryRecord() + u32(0x7FFFFFFF),
             u32(2) + presetFile("Any", u32(9)) + words({3, 0, 0}) + end,
             u32(2) + rootHolding(record(presetFrame())) + words({3, 0, 0}) + end,
         }) {
        EXPECT_FALSE(rig.restore(record));
        EXPECT_EQ(rig->presetName(), "");
        EXPECT_TRUE(PresetRig().restore(rig.state()));
    }

    ASSERT_TRUE(rig.restore(u32(2) + tree + words({3, 0}) + byteString(slot.substr(0, slot.size() - 1)) + end));
    EXPECT_FALSE(rig->selectSlotB());
    EXPECT_EQ(rig->presetName(), "Shown");
}

TEST_F(SoundContainerPresets, ThatAreUnusableDoNotSpoilLaterSaves) {
    library.fill({"One"}, {});
    ASSERT_TRUE(rig->loadFirstPreset());
    writeFile(library.userFile("Hollow"), rootHolding(record(presetFrame(), {child(0, soundInfoItem("Hollow"))})));
    EXPECT_FALSE(rig->loadPresetFile(library.userFile("Hollow")));

    const PresetRig other;
    ASSERT_TRUE(other.restore(rig.state()));
    EXPECT_EQ(other->presetName(), "One");
}

TEST_F(SoundContainerPresets, AreSavedWithTheProductsMetadataAndWithoutTheFactoryFlag) {
    std::string flagged = presetFile("One", componentState(0.25f));
    flagged.replace(flagged.find(presetFrame()), presetFrame().size(), presetFrame(true));
    writeFile(library.factoryFile("One"), flagged);
    ASSERT_TRUE(rig->loadPresetFile(library.factoryFile("One")));
    std::vector<Preset> rows;
    ASSERT_TRUE(rig->savePreset(library.userFile("Mine"), rows, true));
    EXPECT_THAT(library.namesIn(library.database.userList()), ElementsAre("Mine"));

    const auto file = createRepository();
    ASSERT_TRUE(isSuccess(file->readFile(library.userFile("Mine"))));
    const SOUND::SoundMetadata& metadata = *file->soundMetadata(findOrCreatePreset(*file));
    EXPECT_EQ(metadata.soundName, "Mine");
    EXPECT_THAT(metadata.bankPath, ElementsAre("Bank"));
    EXPECT_THAT(metadata.attributeTable, ElementsAre(Pair("Delay", ElementsAre(testing::Key("Echo")))));
    EXPECT_EQ(metadata.deviceTypeFlags, 2U);
}

TEST_F(SoundContainerPresets, TellTheHostOfTheirControllerAssignments) {
    const auto path = library.userFile("Knobs");
    library.write(path);
    const auto file = createRepository();
    ASSERT_TRUE(isSuccess(file->readFile(path)));
    file->controllerAssignments(findOrCreatePreset(*file))->pages.push_back({"Page", {}});
    ASSERT_TRUE(isSuccess(file->writeFile(path)));
    const auto toldOnce = ElementsAre(Pair(17, testing::StartsWith(words({1, 1, 1, 0}))));

    ASSERT_TRUE(dynamic_cast<QVSPresetManager&>(*rig.manager).loadPresetFileKeepHost(path));
    rig->flushControllerAssignments();
    ASSERT_TRUE(rig->loadPresetFile(path));
    EXPECT_THAT(rig.host.messages, IsEmpty());
    rig->flushControllerAssignments();
    rig->flushControllerAssignments();
    EXPECT_THAT(rig.host.messages, toldOnce);

    const PresetRig other;
    ASSERT_TRUE(other.restore(rig.state()));
    EXPECT_THAT(other.host.messages, toldOnce) << "at once for a project";
}

} // namespace
} // namespace QV::TEST
