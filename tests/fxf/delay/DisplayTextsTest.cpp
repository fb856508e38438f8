/*
 * Checks the text that each parameter shows for a given normalised value. The value is handed to
 * displayText without being set, so a text depends on that value and, for D6, P11 and F26, also on
 * the current setting of T7, P12 or F30. No block runs here, so those settings must count as soon
 * as they are written. The last test calls the formatters directly.
 */
#include "fxfdelay/comp/DisplayTexts.h"
#include "DelayRig.h"

#include <gtest/gtest.h>

namespace QV::TEST {
namespace {

// One expectation: the parameter, the normalised value to format and the exact text, including the
// padding spaces.
struct Text {
    const char* identifier;
    float value;
    const char* expected;
};

// Formats the given value rather than the parameter's own, so the rows do not influence each other
// and may come in any order.
void expectTexts(const DelayRig& rig, std::initializer_list<Text> texts) {
    for (const auto& [identifier, value, expected] : texts)
        EXPECT_EQ(rig[identifier].displayText(value), expected) << identifier << " at " << value;
}

// Choices are tested at both ends and within their steps. Values out of range are covered too: S5
// just below 0 gives Error, while M14 at 2 gives its last choice.
TEST(DisplayTexts, ShowEachParameterInItsUnit) {
    // clang-format off
    expectTexts(DelayRig(), {
        {"I1", 0.7624049782752991f, "0.0dB"}, {"O2", 1, "12.0dB"}, {"I1", 0.5f, "-13.6dB"}, {"O2", 0, "-Inf dB"},
        {"M3", 0.5f, " 50% /  50%"}, {"M3", 1, "  0% / 100%"}, {"F4", 1, "120.0 %"}, {"D6", 0.25f, " 500 ms"},
        {"S5", 0, "Normal"}, {"S5", 0.5f, "Wide"}, {"S5", 1, "Ping Pong"}, {"S5", -0.01f, "Error"},
        {"T7", 0, "Straight"}, {"T7", 0.25f, "Dotted"}, {"T7", 0.74f, "Triplets"}, {"T7", 1, "ms"},
        {"M14", 0, "Modern"}, {"M14", 0.5f, "Vintage"}, {"M14", 2, "Diffusion"},
        {"M15", 0, "Off"}, {"M15", 0.25f, "2.50"},
        {"M16", 0, "Off"}, {"M16", 0.5f, " 100 Hz"}, {"V19", 1, "1000 Hz"},
        {"M17", 1, "Off"}, {"M17", 0.999f, "19980 Hz"}, {"V20", 0, " 200 Hz"},
        {"V18", 0, "Crunch"}, {"V18", 0.3f, "Low"}, {"V18", 0.6f, "Medium"}, {"V18", 1, "High"},
        {"D21", 0.05f, " 5.0 %"}, {"D22", 0.5f, "5.50"}, {"D23", 1, "10.00"}, {"P9", 0.5f, "5.00"}, {"F25", 0, "0.00"},
        {"M8", 0, "Off"}, {"M8", 0.5f, "Phaser"}, {"M8", 1, "Filter"}, {"P10", 0.5f, "3"}, {"P10", 1, "5"},
        {"P12", 0.5f, "On"}, {"F30", 0.49f, "Off"}, {"P11", 0.5f, "1.00 Hz"}, {"F26", 1, "10.0 Hz"},
        {"F24", 0, " 19 Hz"}, {"F24", 0.5f, "622 Hz"}, {"F24", 1, "19912 Hz"},
        {"F29", 0, "LP"}, {"F29", 0.5f, "HP"}, {"F29", 1, "Notch"}, {"F27", 0, "Low"}, {"F27", 1, "High"},
        {"D33", 1, "-"}, {"P13", 0.5f, "0.50"}, {"O32", 1, "1.00"}});
    // clang-format on
}

// The same D6 value names another note in each mode, 0.25 being 1/16. in dotted time.
TEST(DisplayTexts, FollowTimeModeAndSyncWithoutWaitingForABlock) {
    const DelayRig rig;
    rig["T7"].setValue(0);
    expectTexts(rig, {{"D6", 0, "1/64"}, {"D6", 0.5f, "1/4"}, {"D6", 1, "2/1"}});
    rig["T7"].setValue(0.3);
    expectTexts(rig, {{"D6", 0.25f, "1/16."}, {"D6", 1, "2/1."}});
    rig["T7"].setValue(0.6);
    // Only the phaser's sync is on, so F26 must still read in Hz until F30 is set below. Even when
    // synced, P11 at 1 shows 10.0 Hz.
    rig["P12"].setValue(1);
    expectTexts(rig, {{"D6", 0.3f, "1/16T"}, {"P11", 0.5f, "1/4."}, {"P11", 1, "10.0 Hz"}, {"F26", 0.5f, "1.00 Hz"}});
    rig["F30"].setValue(1);
    expectTexts(rig, {{"F26", 0, "4/1"}});
}

TEST(DisplayTexts, ThatNeedTheComponentLeaveTheTextAloneWithoutIt) {
    using namespace FXFDELAY::COMP;
    // These three texts depend on other parameters, so given a null third argument the formatters
    // must return without writing.
    for (FormatFunction* format : {formatDelayTimeParameter, formatPhaserRate, formatFilterRate}) {
        std::string text = "untouched";
        format(1, text, nullptr);
        EXPECT_EQ(text, "untouched");
    }
}

} // namespace
} // namespace QV::TEST
