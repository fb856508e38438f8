/*
 * Checks what the delay component tells its host, saves, passes to its core and shows, using a
 * DelayRig for each case. Values are written through rig[...] and the tests that need them in the
 * core run a block afterwards; those that leave the block out look at what the component works out
 * by itself. The recording host collects calls until takeCalls hands them over and empties the
 * record, so some tests call it just to discard what their preparation caused. The order of writes
 * matters, because switching T7, P12 or F30 converts the value that depends on it: D6, P11 or F26.
 */
#include "DelayRig.h"
#include "fxf_support/ComponentState.h"

#include <gmock/gmock.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace QV::TEST {
namespace {

using FXF::COMP::ChangeSource;
using FXF::COMP::StateMode;
using testing::ElementsAre;
using testing::IsEmpty;

// Joins the identifiers, or with names set the names, at host indexes first to last, both
// included. Every index in the range must hold a parameter, because the result of the lookup is
// dereferenced.
std::string hostList(const DelayRig& rig, int first, int last, bool names = false) {
    std::string list;
    for (int index = first; index <= last; ++index) {
        const auto& parameter = *rig.audio().parameterByHostIndex(index);
        // Looking up by index and asking the parameter for its index have to agree, also after the
        // list has been rearranged.
        EXPECT_EQ(parameter.hostIndex(), index);
        list.append(index > first ? "," : "").append(names ? parameter.name() : parameter.identifier());
    }
    return list;
}

TEST(DelayHostList, StartsWithModernAndNoModulation) {
    DelayRig rig;
    EXPECT_EQ(hostList(rig, 0, 18), "T7,D6,M3,F4,S5,D33,I1,O2,M14,M15,M16,M17,M8,D34,D35,D36,D37,D38,D39");
    EXPECT_EQ(hostList(rig, 0, 13, true),
              "Time Mode,Delay Time,Mix,Feedback,Stereo Mode,-,In,Out,Mode,Saturation,LoCut,HiCut,Modulation,-");
    // The host sees 19 slots, 0 to 18, and the lookup answers null just past the end.
    EXPECT_EQ(rig.audio().parameterByHostIndex(19), nullptr);
    // Setting up the rig must not have sent the host anything.
    EXPECT_THAT(rig.host.takeCalls(), IsEmpty());
}

TEST(DelayHostList, FollowsModeAndModulationAndTellsTheHostOnce) {
    DelayRig rig;
    // From the default 0 this crosses into another mode, so the host hears both the value and a
    // display update. Going on to 0.45 stays within the same mode, so only the value is sent.
    rig["M14"].setValue(0.40);
    EXPECT_THAT(rig.host.takeCalls(), ElementsAre("set 8", "display"));
    rig["M14"].setValue(0.45);
    EXPECT_THAT(rig.host.takeCalls(), ElementsAre("set 8"));
    rig["M8"].setValue(0.9);
    EXPECT_EQ(hostList(rig, 9, 18), "V18,V19,V20,M8,F24,F25,F30,F26,F29,F27");
    // Discards the calls from the M8 edit, so that the last check sees those of the load alone.
    rig.host.takeCalls();

    // The load changes the mode and the modulation together, which rearranges slots 9 to 11 and 13
    // to 18. The host must still get a single display update, and no separate value for each
    // parameter.
    ASSERT_TRUE(rig.component.loadState(stateWith({{"M14", 1.0}, {"M8", 0.5}, {"T7", 0.0}}), StateMode::Preset));
    EXPECT_EQ(hostList(rig, 9, 18), "D21,D22,D23,M8,P9,P10,P12,P11,D34,D35");
    EXPECT_THAT(rig.host.takeCalls(), ElementsAre("display"));
}

// A host that re-reads no value on a display update learns of the value converted with a switch that the user turned,
// but not of one converted with a switch that it wrote itself, which may be its automation playing.
TEST(DelayHostList, HearsOfAValueConvertedWithASwitchOnlyWhenTheUserTurnedIt) {
    // The modulation comes first because P12 and P11, or F30 and F26, have to be in the host list
    // before they have an index to report; both pairs then take slots 15 and 16. T7 and D6 keep
    // slots 0 and 1 whatever the modulation is.
    struct Pair {
        double modulation;
        const char* switched;
        const char* converted;
        int switchIndex;
        float turned;
    };
    for (const auto& [modulation, switched, converted, switchIndex, turned] :
         {Pair{0.0, "T7", "D6", 0, 0.0f}, Pair{0.5, "P12", "P11", 15, 1.0f}, Pair{0.9, "F30", "F26", 15, 1.0f}}) {
        DelayRig rig;
        // Written as the host, then followed by a block and a cleared record, so that only the
        // switch below is left to be observed.
        rig["M8"].setValue(modulation, ChangeSource::Host);
        rig.runBlock();
        rig.host.takeCalls();
        const float before = rig[converted].getNormalizedValue();

        rig[switched].setValue(turned);
        const float after = rig[converted].getNormalizedValue();
        EXPECT_NE(after, before) << switched;
        const int convertedIndex = rig[converted].hostIndex();
        EXPECT_EQ(convertedIndex, switchIndex + 1);
        EXPECT_THAT(rig.host.takeCalls(), ElementsAre("set " + std::to_string(switchIndex),
                                                      "set " + std::to_string(convertedIndex), "display"))
            << switched;
        // The last value sent is the converted one, so a host that re-reads nothing ends up with
        // what the component now holds.
        EXPECT_EQ(rig.host.lastValue(), after) << switched;

        // Turns the switch back as the host would. The value is converted again, but the only call
        // is the display update.
        rig[switched].setNormalizedValue(1 - turned, ChangeSource::Host);
        EXPECT_NE(rig[converted].getNormalizedValue(), after) << switched;
        EXPECT_THAT(rig.host.takeCalls(), ElementsAre("display")) << switched;
    }
}

// The unity value is the one that displays as 0.0dB. Saving after a block also shows that
// processing leaves the defaults as they were.
TEST(DelayState, StartsFromTheDefaults) {
    constexpr double unity = 0.7624049782752991f;
    // clang-format off
    const auto expected = stateWith({
        {"I1", unity}, {"O2", unity}, {"M3", 0.5}, {"F4", 0.0}, {"S5", 0.0}, {"D6", 0.25}, {"T7", 1.0}, {"M8", 0.0},
        {"P9", 0.5}, {"P10", 0.5}, {"P11", 0.5}, {"P12", 0.0}, {"M14", 0.0}, {"M15", 0.0}, {"M16", 0.0}, {"M17", 1.0},
        {"V18", 1.0}, {"V19", 0.0}, {"V20", 1.0}, {"D21", 0.5}, {"D22", 0.5}, {"D23", 0.5}, {"F24", 0.5}, {"F25", 0.5},
        {"F26", 0.5}, {"F27", 0.0}, {"F29", 0.0}, {"F30", 0.0},
        {"D36", false}, {"D37", false}, {"D38", false}, {"D39", false}});
    // clang-format on
    DelayRig rig;
    rig.runBlock();
    EXPECT_EQ(savedTree(rig.component, StateMode::Preset), expected.toValue());
}

// All steps run on one rig, so each starts from what the earlier ones left. Core parameters 2 and
// 3 follow M16 and M17, or V19 and V20, depending on M14: V19 at 0.2 leaves core 2 at 0.1 until
// M14 goes to 0.5 and brings in 0.2. M16 at 0.3 then changes nothing in the core until M14 returns
// to 0. With M14 at 1, core 2 and 3 are held at 0.05 and 1, and V20 has no effect on them.
TEST(DelayBindings, MoveTheCoreParametersTheyStandFor) {
    struct Step {
        const char* identifier;
        double value;
        // Core ids with the values expected after the step. One parameter may move several ids,
        // and one id may depend on several parameters: 73 follows both F27 and F29, so F27 at 0.5
        // gives 0.4 with F29 at 0 but 0.5 with F29 at 0.5.
        std::vector<std::pair<unsigned, float>> core;
    };
    // clang-format off
    const Step steps[] = {
        {"D33", 1, {{17, 0.5f}, {22, 0.5f}, {44, 1}, {66, 1}, {76, 1}, {80, 1}, {112, 1}, {104, 1}, {67, 0}}},
        {"I1", 0.11, {{0, 0.11f}}}, {"O2", 0.12, {{1, 0.12f}}}, {"M3", 0.13, {{4, 0.13f}}}, {"F4", 0.14, {{5, 0.14f}}},
        {"D6", 0.15, {{10, 0.15f}}}, {"P9", 0.16, {{61, 0.16f}}}, {"P10", 0.17, {{62, 0.17f}}},
        {"P11", 0.18, {{63, 0.18f}}}, {"P12", 0.19, {{64, 0.19f}}}, {"F25", 0.21, {{72, 0.21f}}},
        {"F26", 0.22, {{74, 0.22f}}}, {"F24", 0.23, {{78, 0.23f}}}, {"F30", 0.24, {{79, 0.24f}}},
        {"M15", 0.25, {{90, 0.25f}}}, {"V18", 0.26, {{104, 0.26f}}}, {"D21", 0.27, {{109, 0.27f}}},
        {"D22", 0.28, {{110, 0.28f}}}, {"D23", 0.29, {{111, 0.29f}}}, {"T7", 0.31, {{13, 0.31f}}},
        {"S5", 0.5, {{7, 0}, {21, 0.3f}}}, {"S5", 1, {{7, 1}, {21, 0}}}, {"S5", 0, {{7, 0}, {21, 0}}},
        {"M8", 0.5, {{46, 0.125f}}}, {"M8", 1, {{46, 0.625f}}}, {"M8", 0, {{46, 0}}},
        {"F27", 0.5, {{73, 0.4f}}}, {"F29", 0.5, {{77, 1.0f / 6}, {73, 0.5f}}}, {"F27", 1, {{73, 0.75f}}},
        {"F29", 1, {{77, 1}, {73, 0.7f}}}, {"F27", 0, {{73, 0.1f}}},
        {"M16", 0.1, {{2, 0.1f}}}, {"M17", 0.9, {{3, 0.9f}}}, {"V19", 0.2, {{2, 0.1f}}}, {"V20", 0.8, {{3, 0.9f}}},
        {"M14", 0.5, {{89, 0.75f}, {2, 0.2f}, {3, 0.8f}}}, {"M16", 0.3, {{2, 0.2f}}}, {"V19", 0.4, {{2, 0.4f}}},
        {"M14", 1, {{89, 1}, {2, 0.05f}, {3, 1}}}, {"V20", 0.6, {{3, 1}}}, {"M14", 0, {{89, 0}, {2, 0.3f}, {3, 0.9f}}}};
    // clang-format on
    DelayRig rig;
    for (const auto& [identifier, value, core] : steps) {
        rig[identifier].setValue(value);
        // The core is read after a block, which is when the written value has been handed over.
        rig.runBlock();
        for (const auto& [id, expected] : core)
            EXPECT_FLOAT_EQ(rig.core(id), expected) << identifier << ", id " << id;
    }
}

// Noise goes to one channel while the other gets silence, then the sides are swapped. A meter that
// followed a single channel, or the mean of both, would fail one of the rounds or fall short of
// full scale.
TEST(DelayMeters, ShowTheLouderChannelAndNothingWhileStopped) {
    for (const bool left : {true, false}) {
        DelayRig rig;
        for (int block = 0; block < 20; ++block)
            rig.runBlock(left ? 8.0f : 0.0f, left ? 0.0f : 8.0f);
        EXPECT_EQ(rig["I31"].getNormalizedValue(), 1);
        EXPECT_GT(rig["O32"].getNormalizedValue(), 0.8f);
        // Stopping must clear both meters at once, without another block to let them fall.
        rig.component.deactivate(false);
        EXPECT_EQ(rig["I31"].getNormalizedValue() + rig["O32"].getNormalizedValue(), 0);
    }
}

// No block runs between the switches and the save, so the core has not processed them yet and the
// saved state must already pair the new modes with converted values. Both the stream and the tree
// form are checked.
TEST(DelayState, SavedRightAfterAModeChangeHoldsTheConvertedValues) {
    DelayRig rig;
    rig.runBlock();
    for (const char* identifier : {"P12", "F30"})
        rig[identifier].setValue(1);
    rig["T7"].setValue(0);

    for (const bool asTree : {false, true}) {
        DelayRig reopened;
        ASSERT_TRUE(asTree
                        ? reopened.component.loadState(savedTree(rig.component, StateMode::Host), StateMode::Host)
                        : loadStream(reopened.component, savedStream(rig.component, StateMode::Host), StateMode::Host));
        reopened.runBlock();
        // 500 ms and 1 Hz, at 120 BPM.
        EXPECT_EQ(reopened.textOf("D6") + " " + reopened.textOf("P11") + " " + reopened.textOf("F26"), "1/4 1/2 1/2");
    }
}

// D6 at 1.0 is a 2/1 note, which lasts 4 s at 120 BPM but 4.8 s at 100 BPM. The value is then held
// at 0.87499875, just below 7/8, where the step of the next shorter note ends. The user did not
// ask for this, so the component must not count as changed.
TEST(DelayState, HoldsTheNoteThatASlowerTempoForcedWithoutCountingAsChanged) {
    DelayRig rig;
    ASSERT_TRUE(rig.component.loadState(stateWith({{"T7", 0.0}, {"D6", 1.0}}), StateMode::Preset));
    rig.runBlock();
    rig.effect().setTempo(100);
    rig.runBlock();
    // The bytes are not needed; the call is there because saving must not mark the component as
    // changed either.
    savedStream(rig.component, StateMode::Host);
    EXPECT_FLOAT_EQ(rig["D6"].getValue<float>(), 0.87499875f);
    EXPECT_FALSE(rig.component.isChanged());

    rig["D6"].setValue(0.99);
    EXPECT_FLOAT_EQ(rig["D6"].getValue<float>(), 0.87499875f) << "and at once when the user asks for too long a note";
}

// Some hosts keep values as text and write them back. 5/12 returns as 0.416667 and 0.1234567 as
// 0.123457, so each write may differ a little from what the component holds and must still not
// count as an edit.
TEST(DelayState, IsNoEditWhenAHostSetsBackEachValueFromItsSixDigitText) {
    const auto preset = stateWith({{"T7", 0.3}, {"D6", 5.0 / 12}, {"F4", 0.1234567}, {"M14", 0.4}});
    for (const char* format : {"%f", "%g"}) {
        DelayRig rig;
        ASSERT_TRUE(rig.component.loadState(preset, StateMode::Preset));
        ASSERT_FALSE(rig.component.isChanged());
        for (int index = 0; index < 19; ++index) {
            auto& parameter = *rig.audio().parameterByHostIndex(index);
            std::array<char, 32> text{};
            std::snprintf(text.data(), text.size(), format, parameter.getNormalizedValue());
            // Slot 0, the time mode, is written before slot 1, the time. As the mode comes back
            // unchanged, it leaves the time alone.
            parameter.setNormalizedValue(std::strtof(text.data(), nullptr), ChangeSource::Host);
        }
        EXPECT_FALSE(rig.component.isChanged()) << format;
    }

    // Shows where rounding ends and an edit begins. T7 from 0.3 to 0.26 selects the same dotted
    // mode, while 0.5 selects another. F4 moves by about 0.0000004 in the row that is no edit and
    // by about 0.000003 in the one that is.
    struct HostWrite {
        const char* identifier;
        float value;
        bool isEdit;
    };
    for (const auto& [identifier, value, isEdit] :
         {HostWrite{"T7", 0.26f, false}, HostWrite{"T7", 0.5f, true}, HostWrite{"M14", 0.7f, true},
          HostWrite{"F4", 0.12346f, true}, HostWrite{"F4", 0.1234571f, false}}) {
        // A fresh rig for each row, so that an earlier edit cannot make a later row count as
        // changed.
        DelayRig rig;
        ASSERT_TRUE(rig.component.loadState(preset, StateMode::Preset));
        rig[identifier].setNormalizedValue(value, ChangeSource::Host);
        EXPECT_EQ(rig.component.isChanged(), isEdit) << identifier << " " << value;
    }
}

/// What the component shows before any block has run is what a bare core makes of the same calls.
TEST(DelayComponent, ForeseesTheCoresConversions) {
    struct Pairing {
        const char* mode;
        const char* value;
        unsigned coreMode;
        unsigned coreValue;
    };
    DelayRig rig;
    // Before the first block no tempo counts as the host's.
    rig.audio().process(0, {});
    const DelayRig reference;
    // Writes straight to the core of the second rig, past its component, so the reference holds
    // the core's own conversion.
    const auto setOnCore = [&](unsigned id, float value) {
        reference.effect().setParameter(static_cast<DSP::DelayParam>(id), value);
    };
    for (const double bpm : {47.0, 120.0, 200.0}) {
        rig.effect().setTempo(bpm);
        reference.effect().setTempo(bpm);
        for (const auto& pair : {Pairing{"T7", "D6", 13, 10}, {"P12", "P11", 64, 63}, {"F30", "F26", 79, 74}}) {
            // The noise is shifted by 0.5 to cover the parameter range, and each pair of samples
            // gives one value and one switch position, which makes 200 rounds.
            const Signal random = noise(400, 1, 0.5f);
            int checked = 0;
            for (std::size_t i = 0; i < random.size(); i += 2) {
                rig[pair.value].setValue(0.5f + random[i]);
                setOnCore(pair.coreValue, 0.5f + random[i]);
                // Read before the switch is written; comparing it with the value shown afterwards
                // tells whether a conversion took place.
                const float before = rig[pair.value].getNormalizedValue();
                rig[pair.mode].setValue(0.5f + random[i + 1]);
                setOnCore(pair.coreMode, 0.5f + random[i + 1]);

                const float shown = rig[pair.value].getNormalizedValue();
                // A sync switch that stays as it was converts nothing, and the core quantises the rate on its own.
                if (shown == before && pair.coreMode != 13) continue;
                // The core may answer a value above 1, while the component shows no more than 1,
                // hence the cap before comparing.
                ASSERT_NEAR(shown, std::min(reference.core(pair.coreValue), 1.0f), 1e-6) << pair.mode << " " << i;
                // For T7 every round gets here, as the skip above leaves out core mode 13. For the
                // two sync switches the count shows that enough conversions were really compared.
                ++checked;
            }
            // About half of the random switches flip, and each flip converts.
            EXPECT_GT(checked, 50) << pair.mode << " at " << bpm << " BPM";
        }
    }
}

} // namespace
} // namespace QV::TEST
