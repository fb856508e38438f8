/*
 * Runs the installed plug-in in Ardour itself, through its scanner and a Lua script, and judges it
 * by what these print and by the session they save. Each test gets a temporary copy of the
 * installation, and a scan comes before any script that needs the plug-in. The last test also
 * builds the delay directly in this process, hands its state to Ardour as a preset, and loads the
 * state from the saved session into a second instance to compare the two.
 */
#include "fxf/app/PresetSetUp.h"
#include "fxf/app/Product.h"
#include "fxf/db/PresetManager.h"
#include "fxf/db/qvs/QVSPresetFile.h"
#include "fxf_support/ComponentState.h"
#include "fxf_support/RecordingHost.h"
#include "fxfdelay/Product.h"
#include "fxfdelay/comp/FXFDelay.h"
#include "plugin/InstalledPlugIn.h"
#include "sound/Repository.h"
#include "sound/support/MemoryStreams.h"
#include "support/ChildProcess.h"
#include "support/PrivateHome.h"

#include <QByteArray>
#include <gmock/gmock.h>

namespace QV::TEST {
namespace {

using testing::AllOf;
using testing::HasSubstr;

constexpr auto patience = std::chrono::minutes(2);

/// Ardour shares no code with us, so it does not share our reading of the protocol either.
class Ardour : public testing::Test {
protected:
    Ardour() {
        // Ardour trusts a scan only if that is younger than the library by a second, so it gets an aged copy.
        std::filesystem::copy(installPrefix(), folder / "prefix", std::filesystem::copy_options::recursive);
        std::filesystem::last_write_time(library, std::filesystem::last_write_time(library) - std::chrono::hours(1));
    }

    /// Answers all that the program printed.
    std::string run(const std::vector<std::string>& command) const {
        ChildProcess program(command,
                             {"LD_LIBRARY_PATH=" + programFolder, "LXVST_PATH=" + library.parent_path().string()});
        const auto exitCode = program.wait(patience);
        const std::string printed = program.output() + program.errors();
        // Does not end the test, so the caller still gets the output to look at.
        EXPECT_EQ(exitCode, 0) << printed;
        return printed;
    }

    std::string scan() const { return run({programFolder + "/ardour-vst-scanner", "-f", "-v", library}); }
    std::string runScript(const char* action) const {
        return run({"ardour7-lua", VANTREL_ARDOUR_SCRIPT, action, folder / "session"});
    }

    const std::string programFolder = "/usr/lib/ardour7";
    // Has to be declared before the library's path, which is built from it.
    const TemporaryFolder folder;
    // Moves the installed path from its prefix to the copy, so that the scripts load the aged
    // library.
    const std::filesystem::path library =
        folder / "prefix" / installedLibraryPath().lexically_relative(installPrefix());
};

TEST_F(Ardour, ScansThePlugInWithoutADisplay) {
    // The id is also part of the preset file's name and of the URI in the last test, so these have
    // to change together.
    EXPECT_THAT(scan(), AllOf(HasSubstr(R"(id="1366697026")"), HasSubstr(R"(name="Vantrel")"),
                              HasSubstr(R"(creator="Quorvel GmbH")"), HasSubstr(R"(n_inputs="2" n_outputs="2")"),
                              HasSubstr(R"(n_midi_outputs="0")"), HasSubstr(R"(can_process_replace="1")"),
                              HasSubstr(R"(has_editor="1")")));
}

TEST_F(Ardour, InsertsRunsSavesAndReloadsThePlugIn) {
    scan();
    const auto playsAsEdited = HasSubstr("Vantrel plays with feedback 0.375 and mode 0.500");
    // Stops the test on failure, since the reload needs the session that this run leaves behind.
    ASSERT_THAT(runScript("create"), playsAsEdited);
    EXPECT_THAT(runScript("reload"), AllOf(playsAsEdited, HasSubstr("Saturation is 0.250")));
}

/// The delay with its presets outside any host, where its compare slots can be reached without the editor.
struct Delay {
    Delay() {
        // Which presets of a file are the delay's own is the sound library's to say.
        [[maybe_unused]] static const bool ready =
            (FXFDELAY::registerProduct(), FXF::APP::initSoundLibrary(FXF::APP::product()));
        component.init(host);
    }

    /// With the entry that a host's instance lists for the file, which knows a preset by its file and its id.
    void load(const std::filesystem::path& file) const {
        // This repository serves only to learn the id of the file's own preset. The preset is then
        // loaded through its entry.
        const auto repository = FXF::DB::createRepository();
        ASSERT_TRUE(isSuccess(repository->readFile(file)));
        const SOUND::HPreset preset = FXF::DB::findOwnPreset(*repository);
        ASSERT_TRUE(preset.isValid());
        ASSERT_TRUE(presets->loadPresetEntry({.isEmpty = false, .path = file, .uuid = *repository->itemUuid(preset)}));
    }

    // All that must survive a session, in a form that can be compared at once: the active slot,
    // the preset's name and the saved parameters of that slot.
    auto shown() {
        return std::tuple(presets->activeSlot(), presets->presetName(),
                          savedTree(component, FXF::COMP::StateMode::CompareSlot));
    }

    std::string chunkAsBase64() const {
        SOUND::ScratchWriter stream;
        // The header goes before the state, just as restoreFromSession() expects to read it.
        stream.writeBytes(chunkHeader.data(), chunkHeader.size());
        EXPECT_TRUE(presets->getState(stream));
        return QByteArrayView(stream.written()).toByteArray().toBase64().toStdString();
    }

    bool restoreFromSession(const std::string& xml) const {
        // Skips the attributes of the first chunk element, so the text begins right after the
        // bracket that closes its tag.
        const std::size_t start = xml.find('>', xml.find("<chunk")) + 1;
        const auto chunk = QByteArray::fromBase64(xml.substr(start, xml.find("</chunk>") - start).c_str());
        const Bytes bytes(chunk.begin(), chunk.end());
        SOUND::SpanReader stream(bytes);
        // The header has to be read first, because setState() goes on from where the stream then
        // stands.
        return stream.readBytes(chunkHeader.size()) == chunkHeader && presets->setState(stream);
    }

    // The length is given because the zero bytes would otherwise end the text after five
    // characters.
    static constexpr std::string_view chunkHeader{"B$vQ\1\0\0\0", 8};

    RecordingHost host;
    // Declared before the presets, which are created with it, so it is also destroyed after them.
    FXFDELAY::COMP::FXFDelay component;
    const std::unique_ptr<FXF::DB::PresetManager> presets =
        FXF::DB::PresetManager::create(FXF::DB::PresetFormat::SoundContainer, component);
};

TEST_F(Ardour, BringsBackTheSoundThePresetNameAndBothCompareSlots) {
    const std::filesystem::path factoryFolder = folder / "prefix/share/Quorvel/Vantrel";
    Delay before;
    // Fills the two slots with different presets, Padphaser in A and Hunter in B, so that a mix-up
    // would show.
    before.load(factoryFolder / "Padphaser.qvfx");
    before.presets->selectSlotB();
    before.load(factoryFolder / "Hunter.qvfx");
    // Moves the sound away from its preset file. Ardour must then report 0.375, which it can only
    // know from the saved state.
    before.component.audio()->findParameter("F4")->setValue(0.375);
    // Put where Ardour looks for the user's presets of this plug-in, so that the script can recall
    // it by its label.
    writeFile(homeFolder() / ".config/ardour7/presets/vst-1366697026",
              R"(<VSTPresets><ChunkPreset version="2" uri="VST:1366697026:x1" label="Prepared">)" +
                  before.chunkAsBase64() + "</ChunkPreset></VSTPresets>");

    scan();
    const auto playsAsPrepared = HasSubstr("Vantrel plays with feedback 0.375 and mode 0.500");
    ASSERT_THAT(runScript("recall"), playsAsPrepared);
    ASSERT_THAT(runScript("resave"), playsAsPrepared);

    Delay after;
    ASSERT_TRUE(after.restoreFromSession(readFile(folder / "session/session.ardour")));
    // Slot B is active at first. Both instances then switch to A, so the hidden slot is compared
    // too.
    EXPECT_EQ(after.shown(), before.shown());
    EXPECT_EQ(after.presets->currentEntry().index, 7U) << "the plug-in has found the preset in its list";
    ASSERT_TRUE(after.presets->selectSlotA() && before.presets->selectSlotA());
    EXPECT_EQ(after.shown(), before.shown());
    EXPECT_EQ(after.presets->presetName(), "Padphaser");
}

} // namespace
} // namespace QV::TEST
