/*
 * Checks the preset files of one format byte by byte, then the manager that loads and saves them.
 * Small helpers put together RIFF chunks and msgpack values by hand, so expected bytes do not come
 * from the writer under test and broken files can be made as easily as whole ones. The fixture
 * further down builds files and projects from such parts and gives them to a rig, whose sound,
 * names and host messages show what was taken over.
 */
#include "../sound/Layout.h"
#include "PresetLibrary.h"
#include "fxf/db/value/Packing.h"
#include "fxf/db/zpx/ZPXPresetFile.h"
#include "fxf_support/ComponentState.h"

#include <gmock/gmock.h>

#include <sstream>

namespace QV::TEST {
namespace {

using namespace FXF::DB;
using namespace std::string_literals;
using LAYOUT::u32;
using LAYOUT::u8;
using testing::ElementsAre;
using testing::IsEmpty;

// The size counts the four bytes of the version and the body, but not the padding: a body of "odd"
// gives size 7 and is followed by one zero byte that keeps the next chunk on an even offset.
std::string chunk(const std::string& id, const std::string& body, std::uint32_t version = 1) {
    return id + u32(body.size() + 4) + u32(version) + body + std::string(body.size() % 2, '\0');
}

// The size counts the form type and the chunks but not the eight bytes before them, so it is the
// file's length less 8.
std::string riff(const std::string& chunks, const std::string& form = "QVZP") {
    return "RIFF" + u32(chunks.size() + 4) + form + chunks;
}

/// A short msgpack text.
std::string str(const std::string& text) {
    // The length sits in the low five bits of the first byte, so this holds for texts of up to 31
    // bytes: "name" starts with 0xa4.
    return u8(0xa0 + text.size()) + text;
}

std::string packed(const PresetValue& value) {
    const Bytes bytes = packedBytes(value);
    return {bytes.begin(), bytes.end()};
}

// The caller's stream is set to throw. The reader has to report trouble as a result all the same,
// and to leave the exception mask as it found it.
RiffResult read(const std::string& bytes, ZPXPresetFile& file) {
    std::istringstream in(bytes);
    in.exceptions(std::ios::failbit | std::ios::badbit);
    const RiffResult result = readZPXPresetFile(in, file);
    EXPECT_EQ(in.exceptions(), std::ios::failbit | std::ios::badbit);
    return result;
}

// 0xce announces a 32-bit unsigned number, high byte first: the id that the library configures for
// the probe product.
const std::string magicEntry = str("VST.magic") + "\xce\x51\x76\x24\x42";
const std::string idChunk = chunk("PLID", "\x81" + magicEntry);

TEST(PresetStandardFile, IsWrittenAndReadAsLaidOut) {
    const ZPXPresetFile file{.metadata = {{"name", "A"}},
                             .pluginId = {0x51762442, {{100, 200, 300, 0xFFFFFFFF}}, "Vantrel", "Maker"},
                             .componentState = {1, 2, 3, 4, 5, 6, 7}};
    // Each number takes its shortest msgpack form: 100 is one byte, 200 needs 0xcc, 300 needs 0xcd
    // and the largest word 0xce.
    const std::string id = "\x84" + magicEntry + str("VST3.uid") + "\x94\x64\xcc\xc8\xcd\x01\x2c\xce\xff\xff\xff\xff" +
                           str("pluginName") + str("Vantrel") + str("pluginVendor") + str("Maker");
    // The controller chunk is written even when there are no assignments, as an empty map. The
    // state's seven bytes are odd in number and so also test the padding.
    const std::string bytes = riff(chunk("QVSI", "\x81" + str("name") + str("A")) + chunk("QVCA", "\x80") +
                                   chunk("PLID", id) + chunk("PCHK", "\1\2\3\4\5\6\7"));
    std::ostringstream out;
    // A name alone does not identify a plug-in, so without one of the two ids nothing is written.
    EXPECT_FALSE(writeZPXPresetFile({.pluginId = {.pluginName = "Only a name"}}, out));
    EXPECT_TRUE(writeZPXPresetFile(file, out));
    EXPECT_EQ(out.str(), bytes);

    ZPXPresetFile back;
    EXPECT_EQ(read(bytes, back), RiffResult::Ok);
    EXPECT_EQ(back, file);
}

TEST(PresetStandardFile, SaysWhatIsWrongWithIt) {
    const std::string whole = riff(idChunk + chunk("PCHK", "state!"));
    // The right size field is the length less 8, so the two altered ones are 2 too large and 2 too
    // small. A chunk of size 0 cannot hold its version, and 0xFFFFFFFF reaches past the end and
    // would wrap to 0 if rounded up to even in 32 bits. Bytes after the form do no harm.
    const std::pair<std::string, RiffResult> cases[]{
        {"RIFF", RiffResult::NotRiff},
        {"RIFX" + whole.substr(4), RiffResult::NotRiff},
        {riff(idChunk, "WAVE"), RiffResult::WrongFormType},
        {whole.substr(0, whole.size() - 1), RiffResult::Damaged},
        {"RIFF" + u32(whole.size() - 6) + whole.substr(8), RiffResult::Damaged},
        {"RIFF" + u32(whole.size() - 10) + whole.substr(8), RiffResult::Damaged},
        {riff("PCHK" + u32(0) + idChunk), RiffResult::Damaged},
        {riff("PCHK" + u32(0xFFFFFFFF) + u32(1)), RiffResult::Damaged},
        {whole + "what follows the form", RiffResult::Ok},
    };
    for (const auto& [bytes, result] : cases) {
        ZPXPresetFile file;
        EXPECT_EQ(read(bytes, file), result) << testing::PrintToString(bytes);
    }

    ZPXPresetFile file;
    // A stream without a buffer is bad from the start, which is told apart from a file with bad
    // contents.
    std::istream broken(nullptr);
    EXPECT_EQ(readZPXPresetFile(broken, file), RiffResult::StreamError);
}

TEST(PresetStandardFile, SkipsChunksThatItCannotUse) {
    ZPXPresetFile file;
    testing::internal::CaptureStderr();
    // One bad chunk must not cost the others. The second QVSI is an array instead of a map, and
    // the PLID announces 15 entries but has none. Of the state chunks "y" replaces "x", while "z"
    // is passed over for its version 2.
    EXPECT_EQ(read(riff(chunk("QVSI", "\x81" + str("a") + "\1") + chunk("JUNK", "odd") + chunk("QVSI", "\x90") +
                        chunk("PLID", "\x8f") + chunk("PCHK", "x") + chunk("PCHK", "y") + chunk("PCHK", "z", 2)),
                   file),
              RiffResult::Ok);
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::StartsWith("Caught std::exception: "));
    EXPECT_EQ(file, (ZPXPresetFile{.metadata = {{"a", 1}}, .componentState = {'y'}}));
}

TEST(PresetStandardFile, TakesTheFirstIdOfTheRightKindAndNamesOnlyWithOne) {
    const std::string magic = str("VST.magic");
    const std::string name = str("pluginName") + str("N");
    // In the first case -1 is no valid id, so 7 is taken and the later 5 ignored. A name given as
    // binary data is dropped, and so is one without an id. 0xcf brings 2 to the power of 32, which
    // must not be cut down to 0. A uid needs four words; in the last case its -1 spoils it, the id
    // read before it stands, and the name after it is not taken.
    const std::pair<std::string, PluginId> cases[]{
        {"\x84" + magic + "\xff" + magic + "\7" + magic + "\5" + name, {.vstMagic = 7, .pluginName = "N"}},
        {"\x82" + magic + "\7" + str("pluginName") + "\xc4\1N", {.vstMagic = 7}},
        {"\x81" + name, {}},
        {"\x82" + magic + "\xcf\0\0\0\1\0\0\0\0"s + name, {}},
        {"\x81" + str("VST3.uid") + "\x93\1\2\3", {}},
        {"\x83" + magic + "\7" + str("VST3.uid") + "\x94\1\2\3\xff" + name, {.vstMagic = 7}},
    };
    for (const auto& [body, id] : cases) {
        ZPXPresetFile file;
        EXPECT_EQ(read(riff(chunk("PLID", body)), file), RiffResult::Ok);
        EXPECT_EQ(file.pluginId, id) << testing::PrintToString(body);
    }
}

class PresetStandard : public testing::Test {
protected:
    // The file name stands for a preset that is no longer there, so the shown name has to come
    // from the project itself.
    static PresetValueMap slotMap(PresetValue component, const char* name) {
        const PresetValueMap info{{"is_factory", false}, {"name", name}, {"filename", "/old/x.zpxfx"}};
        return {{"component", std::move(component)}, {"preset_info", info}, {"is_changed", true}};
    }

    // Puts the file together by hand, because the manager would not save a broken state. Each call
    // overwrites the same file.
    bool loadFileWith(const PresetValue& assignments, const std::string& state) const {
        writeFile(library.userFile("X"), riff(idChunk + chunk("QVCA", packed(assignments)) + chunk("PCHK", state)));
        return rig->loadPresetFile(library.userFile("X"));
    }

    const PresetLibrary library{PresetFormat::PresetStandard};
    PresetRig rig;
    const PresetValueMap knobs{{"page", 1}};
    const PresetValueMap sound = stateWith({{"G", 0.25}});
    // "preset_state" is the sound being shown, "cached_preset_state" the one in the other slot.
    // The members above are used here, so they must stay declared first.
    const PresetValueMap project{{"preset_state", slotMap(sound, "Shown")},
                                 {"cached_preset_state", slotMap(stateWith({{"G", 0.75}}), "Other")},
                                 {"selected_preset_cache", 1},
                                 {"controller_maps", knobs}};
};

TEST_F(PresetStandard, FilesDescribeThemselvesAndKeepWholeNumbersAsDoubles) {
    library.write(library.userFile("Mine"), 1);
    const ZPXPresetFile file = loadZPXPresetFile(library.userFile("Mine")).value();
    EXPECT_EQ(file.pluginId, (PluginId{.vstMagic = 0x51762442, .pluginName = "Probe"}));
    // Five entries in alphabetical order, with the name taken from the file. The types are a list
    // of pairs, here a single one.
    EXPECT_EQ(packed(file.metadata), "\x85" + str("bankchain") + "\x91" + str("Bank") + str("deviceType") + str("FX") +
                                         str("name") + str("Mine") + str("types") + "\x91\x92" + str("Delay") +
                                         str("Echo") + str("vendor") + str("Maker"));
    // The gain of 1 is stored as a double, 0xcb and eight bytes, although msgpack could hold it as
    // a one-byte integer.
    EXPECT_THAT(readFile(library.userFile("Mine")),
                testing::HasSubstr(str("G") + "\x81" + str("value") + "\xcb\x3f\xf0\0\0\0\0\0\0"s));
}

TEST_F(PresetStandard, ProjectsAreOneMap) {
    ASSERT_TRUE(rig.restore(packed(project)));
    EXPECT_EQ(rig.gain(), 0.25f);
    EXPECT_TRUE(rig.component.isChanged());
    // Assignments that come with a project are kept but not sent to the host, unlike those of a
    // loaded file.
    rig->flushControllerAssignments();
    EXPECT_THAT(rig.host.messages, IsEmpty());

    PresetValueMap expected = project;
    // The project named only one parameter, but the state written back has the whole tree, so that
    // part is replaced before comparing. The rest must come back byte for byte.
    expected.set("preset_state", slotMap(savedTree(rig.component, FXF::COMP::StateMode::Host), "Shown"));
    EXPECT_EQ(rig.state(), packed(expected));
}

TEST_F(PresetStandard, ProjectsWithAMissingOrUnusablePartAreRefusedWithoutApplyingAnyOfThem) {
    // Differs from the project in gain, name, changed mark, slot and controller page, so whichever
    // part of a refused project were applied would show.
    PresetValueMap shown = slotMap(stateWith({{"G", 0.5}}), "Earlier");
    shown.set("is_changed", false);
    const PresetValueMap earlier{{"preset_state", shown},
                                 {"cached_preset_state", slotMap(PresetNil{}, "")},
                                 {"selected_preset_cache", 0},
                                 {"controller_maps", PresetValueMap{{"page", 2}}}};
    ASSERT_TRUE(rig.restore(packed(earlier)));
    const std::string before = rig.state();

    // The third value lacks its preset info. The last has 32 zero low bits: cut to 32 bits it
    // would pass for slot 0.
    const std::pair<const char*, PresetValue> damage[]{
        {"preset_state", PresetNil{}},
        {"preset_state", slotMap(stateWith({{"G", 0.25}, {"Unknown", 0.5}}), "Refused")},
        {"cached_preset_state", PresetValueMap{{"component", sound}, {"is_changed", true}}},
        {"selected_preset_cache", "1"},
        {"selected_preset_cache", 2},
        {"selected_preset_cache", std::int64_t{1} << 32},
    };
    for (const auto& [key, value] : damage) {
        PresetValueMap damaged = project;
        damaged.set(key, value);
        EXPECT_FALSE(rig.restore(packed(damaged))) << key;
        EXPECT_EQ(rig.gain(), 0.5f) << key;
        EXPECT_EQ(rig->presetName(), "Earlier") << key;
        EXPECT_EQ(rig->currentEntry().name, "Earlier") << key;
        EXPECT_FALSE(rig.component.isChanged()) << key;
        EXPECT_EQ(rig->activeSlot(), CompareSlot::A);
        // Compared as a whole, so that a failure names the key rather than print the bytes.
        EXPECT_TRUE(rig.state() == before) << key << ": the cached slot and the controller maps are kept too";
    }

    // A bad sound in the other slot does not stop the project from loading. It comes to light when
    // that slot is selected, and the switch then fails with the shown preset untouched.
    PresetValueMap damagedOther = earlier;
    damagedOther.set("cached_preset_state", slotMap(stateWith({{"G", 0.75}, {"T", "bright"}}), "Other"));
    ASSERT_TRUE(rig.restore(packed(damagedOther)));
    EXPECT_FALSE(rig->selectSlotB());
    EXPECT_EQ(rig.gain(), 0.5f);
    EXPECT_EQ(rig->presetName(), "Earlier");
    EXPECT_EQ(rig->currentEntry().name, "Earlier");
    EXPECT_FALSE(rig.component.isChanged());
}

TEST_F(PresetStandard, ControllerMapsReachTheHostAndOutliveFilesWithoutAny) {
    // 0xc1 is a byte that msgpack never uses, so this state cannot be read.
    EXPECT_FALSE(loadFileWith(knobs, "\xc1"));
    PresetValue tooDeepForAProject = 1;
    // Wraps the number in as many maps as packing allows. The file can hold that, but a project
    // puts the assignments inside its own map, one level deeper, so the file is refused at
    // loading.
    for (std::size_t depth = 0; depth < maxPackedDepth; ++depth)
        tooDeepForAProject = PresetValueMap{{"x", tooDeepForAProject}};
    EXPECT_FALSE(loadFileWith(tooDeepForAProject, packed(sound)));

    ASSERT_TRUE(loadFileWith(knobs, packed(sound)));
    // An empty map means that the file has no assignments, not that the earlier ones should go.
    // One message is expected in all, so the two refused files must not have sent theirs either.
    ASSERT_TRUE(loadFileWith(PresetValueMap{}, packed(sound)));
    rig->flushControllerAssignments();
    EXPECT_THAT(rig.host.messages, ElementsAre(testing::Pair(34, packed(knobs))));

    std::vector<Preset> rows;
    // The assignments that were kept go into newly saved files as well, even though the last
    // loaded file had none.
    ASSERT_TRUE(rig->savePreset(library.userFile("Mine"), rows, true));
    EXPECT_EQ(loadZPXPresetFile(library.userFile("Mine"))->controllerAssignments, knobs);
}

} // namespace
} // namespace QV::TEST
