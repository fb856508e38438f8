/*
 * Loads projects whose preset came from a file of the user's and checks which sounds the host's
 * programs then give. The helpers of Layout.h build the preset tree as bytes, projectOn wraps it
 * into a host chunk, and setChunk hands that to the plug-in. One test follows a good project
 * through program changes, saving and reopening; the other damages the part behind the tree and
 * expects a full refusal.
 */
#include "../sound/Layout.h"
#include "plugin/InstalledPlugIn.h"
#include "support/PrivateHome.h"
#include "support/Signals.h"

#include <gmock/gmock.h>

#include <set>

namespace QV::TEST {
namespace {

using namespace LAYOUT;

// The span only points into the text. A temporary string is fine within the same full expression,
// as in setChunk(bytesOf(...)), but must not be kept longer.
std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

/// A project whose preset came from that file, which makes the host's programs the user's presets.
std::string projectOn(const std::string& tree, const std::filesystem::path& file,
                      const std::string& slots = words({3, 0, 0})) {
    const std::string entry = u8(0) + text("Bank") + text(file.string()) + itemId + soundInfo("") + u8(0) + u32(0);
    return "B$vQ" + u32(1) + u32(2) + tree + slots + entry + text("Bank");
}

TEST(PresetFiles, OfSeveralPresetsGiveEachItsOwnSoundAndStayAsTheyWere) {
    // The first child belongs to another program, so it must neither be chosen nor counted: three
    // children give two programs.
    const std::string bank = root({child(0, presetOf(7, "another program.", componentState({{"F4", 0.5f}}), true)),
                                   child(1, presetOf(29, "our first preset", componentState({{"F4", 0.25f}}))),
                                   child(2, presetOf(29, "our second one..", componentState({{"F4", 0.75f}})))});
    const auto file = homeFolder() / "Documents/Quorvel/Vantrel/Bank.qvfx";
    writeFile(file, bank);

    InstalledPlugIn plugIn;
    plugIn.resume();
    ASSERT_GT(plugIn.setChunk(bytesOf(projectOn(bank, file))), 0);
    EXPECT_EQ(plugIn.get("Feedback"), 0.25f) << "our first, not the other program's";
    ASSERT_EQ(plugIn.programNames(), (std::vector<std::string>{"Bank", "Bank"}));

    // A set, so the test asks that both sounds can be reached, not in which order.
    std::set<float> heard;
    for (const std::int32_t program : {0, 1}) {
        plugIn.dispatch(HOST::Opcode::SetProgram, 0, program);
        heard.insert(plugIn.get("Feedback"));
    }
    EXPECT_EQ(heard, (std::set{0.25f, 0.75f}));

    // Saved while the last program of the loop is selected, so reopening has to restore that one's
    // sound.
    const auto project = plugIn.chunk();
    InstalledPlugIn reopened;
    reopened.resume();
    ASSERT_GT(reopened.setChunk(project), 0);
    EXPECT_EQ(reopened.get("Feedback"), plugIn.get("Feedback"));
    EXPECT_EQ(readFile(file), bank);
}

TEST(PresetFiles, InAProjectThatIsDamagedBehindThemChangeNothing) {
    const std::string tree = root({child(0, presetOf(29, "our first preset", componentState({{"F4", 0.25f}})))});
    InstalledPlugIn plugIn;
    plugIn.set("Mix", 0.125f);
    const auto before = plugIn.values();
    const std::string program = plugIn.text(HOST::Opcode::GetProgramName);
    // Each differs in one word from the {3, 0, 0} that the other test loads with success.
    for (const std::string& slots : {words({3, 2, 0}), words({0, 0, 0}), words({3, 0, 0xFFFF})}) {
        EXPECT_EQ(plugIn.setChunk(bytesOf(projectOn(tree, "/any/Bank.qvfx", slots))), 0);
        EXPECT_EQ(plugIn.values(), before);
        EXPECT_EQ(plugIn.text(HOST::Opcode::GetProgramName), program);
    }
    // After the refusals the plug-in must still be able to play a block.
    plugIn.resume();
    Signal left(4096), right(4096);
    plugIn.processStereo(left, right);
}

} // namespace
} // namespace QV::TEST
