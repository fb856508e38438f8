// Choosing presets in the menu, for hosts that idle the editor from where they should not.

#include "EditorRig.h"

#include <QApplication>

namespace QV::TEST {
namespace {

using HOST::Opcode;

/// Older hosts idle the editor from inside a display update, and a Qt host runs its events there. A choice in the
/// preset menu, which changes the menu it was made in, sends one.
class AHostThatIdlesInsideDisplayUpdates : public EditorTest, public testing::WithParamInterface<bool> {
protected:
    std::string presetName() { return rig.plugIn().text(Opcode::GetProgramName); }

    bool presetBecomes(const std::string& name) {
        const bool told = rig.waitFor([&] { return presetName() == name && rig.idlesInsideDisplayUpdates > 0; });
        rig.idlesInsideDisplayUpdates = 0;
        return told;
    }

private:
    int argumentCount_ = 0;
    std::optional<QApplication> qtHost_ =
        GetParam() ? std::make_optional<QApplication>(argumentCount_, nullptr) : std::nullopt;

protected:
    EditorRig rig{display, {.framesInQt = GetParam(), .idlesOnDisplayUpdate = true}};
};

// Once the plug-in has started its own Qt in a process, a host's Qt application there is not on Qt's main thread, and
// its timers do not run: the Qt host's case has a program of its own.
INSTANTIATE_TEST_SUITE_P(, AHostThatIdlesInsideDisplayUpdates, testing::Values(VANTREL_HOST_RUNS_QT != 0),
                         [](const auto& each) { return each.param ? "WithQt" : "WithoutQt"; });

TEST_P(AHostThatIdlesInsideDisplayUpdates, GetsThePresetsChosenInTheMenuWithTheMouse) {
    rig.clickLastEntry(Spots::presetName);
    ASSERT_TRUE(presetBecomes("Clouds")) << presetName();
    rig.clickFirstEntryOfFirstSubmenu(Spots::presetName); // Factory Presets, the first
    EXPECT_TRUE(presetBecomes("INIT - Vantrel")) << presetName();
}

} // namespace
} // namespace QV::TEST
