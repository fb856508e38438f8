// Programs, chunks and the maker's own requests, as a host sees them.

#include "../sound/Layout.h"
#include "PresetRig.h"
#include "ab/instrument/VendorProperty.h"
#include "fxf/app/AppModule.h"
#include "fxf/app/Entry.h"
#include "host/Instance.h"
#include "support/PrivateHome.h"
#include "support/WaitUntil.h"

#include <gmock/gmock.h>

namespace QV::TEST {
namespace {

using namespace FXF;
using namespace LAYOUT;
using HOST::Opcode;
using testing::ElementsAre;

// The low 16 bits of both stay free for the property, which request() adds and a callback's index
// is masked for.
constexpr std::int32_t readRequest = 0x5156'0000;
constexpr std::int32_t writeRequest = 0x7176'0000;

// Holds one value, G, which the tests read back as parameter 0. The name inside is "Any", yet the
// host is shown the file's name.
std::string presetWithGain(float gain) {
    return presetFile("Any", words({1, 0}) + u8(0) + u32(1) + text("G") + f32(gain));
}

class HostFacing : public testing::Test {
protected:
    // Runs before open(), so the files are in place when the first instance looks for them.
    HostFacing() {
        writeFile(factoryFolder / "One.qvfx", presetWithGain(0.125f));
        writeFile(factoryFolder / "Two.qvfx", presetWithGain(0.25f));
        writeFile(userFolder / "Süß.qvfx", presetWithGain(0.75f));
    }

    /// The first call of a process decides the format.
    void open(DB::PresetFormat format = DB::PresetFormat::SoundContainer, HOST::HostSettings settings = {}) {
        APP::Product product;
        product.name = "Probe";
        product.productId = "1";
        product.uniqueId = 0x51762442;
        // More than the two presets there are, so that a number can be within the product's
        // programs and still beyond the list.
        product.numPrograms = 128;
        product.numParameters = 4;
        product.createComponent = [] { return std::make_unique<PROBE::Probe>(); };
        product.presetFormat = format;
        product.soundApplicationId = 29;
        product.factoryPresetNames = {"One", "Two"};
        APP::AppModule::install(product);
        // emplace destroys the previous instance first. A second open() in a test therefore starts
        // over, without the edits made before.
        host.emplace([](auto callback) { return APP::createPlugInInstance(callback, 1, 2, 2); }, std::move(settings));
    }

    auto shown() const {
        return std::tuple(host->dispatch(Opcode::GetProgram), host->text(Opcode::GetProgramName), host->parameter(0));
    }

    bool request(std::int32_t kind, AB::VendorProperty property, void* record) const {
        return host->dispatch(Opcode::VendorSpecific, kind | static_cast<std::int32_t>(property), 0, record) != 0;
    }

    // The record's result is separate from the request's own answer: a state that is refused still
    // counts as a request that was understood. In the tests below 1 means loaded, and the other
    // numbers are refusals. The record points into the local state, which must live until the
    // request returns.
    std::int32_t loadHostState(const std::filesystem::path& file, std::uint32_t version = 1,
                               std::uint32_t referenceVersion = 2, const std::string& id = itemId) const {
        const std::string state = words({7, version, referenceVersion}) + byteString(file) + id;
        AB::HostStateRecord record{{state.data(), std::ssize(state)}};
        EXPECT_TRUE(request(writeRequest, AB::VendorProperty::LoadHostState, &record));
        return record.result;
    }

    // The variable's text becomes the path as it is, so it must be set and name a single folder.
    const std::filesystem::path factoryFolder = std::filesystem::path(getenv("XDG_DATA_DIRS")) / "Quorvel/Probe";
    const std::filesystem::path userFolder = homeFolder() / "Documents/Quorvel/Probe";
    std::optional<HOST::Instance> host;
};

TEST_F(HostFacing, ProgramsAreTheCurrentListAndLoadOnlyOnAChange) {
    open();
    EXPECT_EQ(shown(), std::tuple(0, "One", 0.125f));
    EXPECT_THAT(host->programNames(), ElementsAre("One", "Two"));

    host->dispatch(Opcode::SetProgram, 0, 1);
    EXPECT_EQ(shown(), std::tuple(1, "Two", 0.25f));
    // Moves the parameter away from the preset's 0.25, so that an unwanted reload would show.
    host->setParameter(0, 1);
    // The current program, two beyond the list and one below it: none may load anything.
    for (const int program : {1, 2, 128, -1})
        host->dispatch(Opcode::SetProgram, 0, program);
    host->resume(96000);
    EXPECT_EQ(shown(), std::tuple(1, "Two", 1.0f));

    std::filesystem::remove(factoryFolder / "One.qvfx");
    host->dispatch(Opcode::SetProgram, 0, 0);
    // With One gone, Two moves up from 1 to 0. The number changes but the preset does not, so the
    // edited value stays.
    EXPECT_EQ(shown(), std::tuple(0, "Two", 1.0f));
    EXPECT_THAT(host->programNames(), ElementsAre("Two"));
}

TEST_F(HostFacing, AChunkOutlivesTheModuleAndNeedsItsHeader) {
    open();
    host->selectProgram("Two");
    host->setParameter(0, 0.5f);
    HOST::Chunk chunk = host->chunk();
    // Four characters and two words of four bytes each make the 12. Byte 4 is the low byte of the
    // first word, the one changed below.
    EXPECT_THAT(std::span(chunk).first(12), testing::ElementsAreArray(bytesOf("B$vQ" + words({1, 2}))));

    open();
    chunk[4] = 2;
    EXPECT_EQ(host->setChunk(chunk), 0);
    // The refused chunk leaves the instance just as open() made it.
    EXPECT_EQ(shown(), std::tuple(0, "One", 0.125f));
    chunk[4] = 1;
    EXPECT_EQ(host->setChunk(chunk), std::ssize(chunk));
    EXPECT_EQ(shown(), std::tuple(1, "Two", 0.5f));
}

// The timer hands them over; they go out with the host's next call, on its thread.
TEST_F(HostFacing, ALoadedPresetsControllerAssignmentsReachTheHostWithItsNextCall) {
    // Atomic, because the callback need not come on the test's thread.
    std::atomic<bool> told = false;
    HOST::HostSettings settings{.capabilities = {"QVLRVXVendorSpecificCallbacks"}};
    settings.onCallback = [&](const HOST::Callback& call) {
        if (call.opcode == HOST::HostOpcode::VendorSpecific && (call.index & 0xFFFF) == 17) told = true;
        return std::nullopt;
    };
    open(DB::PresetFormat::SoundContainer, settings);
    EXPECT_TRUE(waitUntil([&] {
        // Asking for the program changes nothing; it merely gives the plug-in the host's call that
        // it waits for.
        host->dispatch(HOST::Opcode::GetProgram);
        return told.load();
    }));
    // The callback refers to the local flag, while the host belongs to the fixture and would
    // outlive it. So the host has to go first.
    host.reset();
}

TEST_F(HostFacing, TheMakersHostsLoadSoundContainerPresetsByReference) {
    open();
    // One departure at a time: another version, another version of the reference, a file that is
    // not there. Only then comes the state that loads.
    EXPECT_EQ(loadHostState(userFolder / "Süß.qvfx", 2), 6);
    EXPECT_EQ(loadHostState(userFolder / "Süß.qvfx", 1, 3), 2);
    EXPECT_EQ(loadHostState(userFolder / "Missing.qvfx"), 2);
    EXPECT_EQ(loadHostState(userFolder / "Süß.qvfx"), 1);
    EXPECT_EQ(shown(), std::tuple(0, "Süß", 0.75f));
    // The programs are now the user's list, since that is where the loaded preset lies.
    EXPECT_THAT(host->programNames(), ElementsAre("Süß"));

    AB::DataRecord metadata;
    EXPECT_FALSE(request(readRequest, AB::VendorProperty::PresetMetadata, &metadata));

    const auto bank = userFolder / "Bank.qvfx";
    // Ids are 16 bytes long, hence the dots that fill up the shorter ones.
    writeFile(bank, root({child(0, presetOf(29, "our first preset", componentState({{"G", 0.25f}}))),
                          child(1, presetOf(29, "our second one..", componentState({{"G", 0.5f}})))}));
    EXPECT_EQ(loadHostState(bank, 1, 2, "our second one.."), 1);
    EXPECT_EQ(host->parameter(0), 0.5f);
    // An unknown id falls back on the first preset. The value goes from 0.5 to 0.25, which proves
    // that something was loaded.
    EXPECT_EQ(loadHostState(bank, 1, 2, "no such preset.."), 1);
    EXPECT_EQ(host->parameter(0), 0.25f) << "the file's first";
}

TEST_F(HostFacing, TheMakersHostsKeepPresetStandardStatesThemselves) {
    // The format is settled by a process's first open(), so this test cannot follow another of the
    // fixture in the same process.
    open(DB::PresetFormat::PresetStandard);
    EXPECT_EQ(loadHostState(userFolder / "Süß.qvfx"), 3);

    host->setParameter(0, 0.25f);
    AB::DataRecord metadata;
    ASSERT_TRUE(request(readRequest, AB::VendorProperty::PresetMetadata, &metadata));
    // Moved away from the saved 0.25, so that the restored value can be told from one never
    // changed.
    host->setParameter(0, 1);
    // The same bytes less the last one; the attempt must fail and leave the complete record
    // usable.
    AB::DataRecord cutShort{metadata.data, metadata.size - 1};
    EXPECT_FALSE(request(writeRequest, AB::VendorProperty::PresetMetadata, &cutShort));
    EXPECT_TRUE(request(writeRequest, AB::VendorProperty::PresetMetadata, &metadata));
    EXPECT_EQ(shown(), std::tuple(0, "", 0.25f));
}

} // namespace
} // namespace QV::TEST
