/*
 * Exercises a probe component against a host that records the calls made to it. An edit changes
 * the parameter at once but waits for the audio side, which hands it to the effect when a block is
 * processed; values go back through controlTick() and then refreshFromDsp(). The state tests save
 * and load the same component as a tree and as a byte stream, in the modes for host, preset and
 * compare slot. One fixture serves all of them, and its aliases merely group the tests by subject.
 */
#include "fxf_support/ComponentState.h"
#include "fxf_support/ProbeComponent.h"
#include "fxf_support/RecordingHost.h"

#include <gmock/gmock.h>

#include <cmath>

namespace QV::TEST::PROBE {
namespace {

using FXF::DB::PresetValue;
using Map = FXF::DB::PresetValueMap;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

class ComponentTest : public testing::Test {
protected:
    ComponentTest() {
        probe.init(host);
        // Forgets what init wrote, so that each test sees just the writes it causes.
        effect().writes.clear();
    }

    Effect& effect() { return probe.part().effect(); }
    // The parameter itself is the buffer: one channel of one frame, processed in place. The call
    // also delivers waiting parameter writes to the effect.
    float processed(float sample) {
        float* const channels[] = {&sample};
        probe.audio()->process(1, channels);
        return sample;
    }

    // Declared before the probe, which is given a reference to it, and so destroyed after it.
    RecordingHost host;
    Probe probe;
};

using Parameters = ComponentTest;
using HostList = ComponentTest;
using State = ComponentTest;

TEST_F(ComponentTest, StartsWithItsDefaultsInTheDspAndNothingSaidToTheHost) {
    EXPECT_EQ(effect().values[Gain], 0.5f);
    EXPECT_THAT(host.takeCalls(), IsEmpty());
    EXPECT_FALSE(probe.isChanged());
    EXPECT_TRUE(probe.isInactive());
}

TEST_F(ComponentTest, ProcessesOnlyWhileRunningAndNotBypassed) {
    // Not yet activated, so the sample passes unchanged; once running, the default gain of 0.5
    // halves it.
    EXPECT_EQ(processed(1), 1);
    probe.activate(false);
    EXPECT_EQ(processed(1), 0.5f);
    probe["B"].setValue(true);
    EXPECT_EQ(processed(1), 1);
}

TEST_F(ComponentTest, ResetsAStoppedEffectButNotOneThatIsFadingOut) {
    probe.activate(false);
    probe.deactivate(true);
    // Still fading, so not inactive yet. The activation that follows picks the effect up where it
    // is, and the one reset counted comes from the first activation.
    EXPECT_FALSE(probe.isInactive());
    probe.activate(false);
    EXPECT_EQ(effect().resets, 1);
}

TEST_F(ComponentTest, SendsEveryValueAgainAfterARateChangeAndCanStartAnew) {
    probe.setSampleRate(48000, 128);
    // Both values are unchanged, yet both are written again.
    EXPECT_THAT(effect().writes, ElementsAre(Pair(Gain, 0.5f), Pair(Tone, 0.5f)));

    probe.release();
    EXPECT_EQ(probe.audio()->parameterByHostIndex(0), nullptr);
    ASSERT_TRUE(probe.init(host));
    // A lower-case identifier finds the same parameter as "G".
    EXPECT_EQ(probe.audio()->parameterByHostIndex(0), &probe["g"]);
}

TEST_F(Parameters, ReachTheDspOnlyFromItsOwnSideInTheOrderWritten) {
    probe["G"].setValue(0.1);
    probe["T"].setValue(0.25);
    // Replaces the 0.1 still waiting and moves behind the write to "T", so the effect sees T and
    // then G, and never 0.1.
    probe["G"].setValue(1);
    probe["C"].setValue(1);
    EXPECT_THAT(effect().writes, IsEmpty());
    EXPECT_EQ(probe["G"].getNormalizedValue(), 1);

    processed(0);
    EXPECT_THAT(effect().writes, ElementsAre(Pair(Tone, 0.25f), Pair(Gain, 1.0f)));
    EXPECT_EQ(probe["C"].getNormalizedValue(), 1);
}

TEST_F(Parameters, ReportOnlyTheEditorsRealChangesToTheHost) {
    ParameterBase& tone = probe["T"];
    const std::uint32_t bit = tone.allocateBridgeBit();
    // A fresh bit starts out as changed, so whoever takes it reads the value once. Taking it
    // clears it, and setting the default 0.5 again does not raise it.
    EXPECT_TRUE(tone.takeChange(bit));
    tone.setValue(0.5);
    EXPECT_FALSE(tone.takeChange(bit) || probe.isChanged());

    // A change that comes from the host marks the component as changed but is not echoed back to
    // the host.
    tone.setNormalizedValue(0.125f, ChangeSource::Host);
    EXPECT_TRUE(tone.takeChange(bit) && probe.isChanged());
    EXPECT_THAT(host.takeCalls(), IsEmpty());

    tone.setValue(0.25);
    EXPECT_THAT(host.takeCalls(), ElementsAre("set 1"));
    EXPECT_EQ(host.lastValue(), 0.25f);
}

TEST_F(Parameters, AreWrittenAgainWhenOnlyTheDspDiffers) {
    probe["G"].setValue(1);
    // Leaves the held value at 1 while the normalized value already shows 0.5. Setting 1 again
    // matches the held value, and must still not be dropped as no change.
    probe["G"].applyDefault();
    EXPECT_EQ(probe["G"].getValue<float>(), 1);
    EXPECT_EQ(probe["G"].getNormalizedValue(), 0.5f);
    probe["G"].setValue(1);
    EXPECT_EQ(probe["G"].getNormalizedValue(), 1);
}

TEST_F(Parameters, ConvertAndLimitWhatTheyAreGiven) {
    struct Case {
        const char* identifier;
        double given;
        float held;
    };
    // The order matters: NaN is ignored, so it shows the 1 left by the case before it. Numbers out
    // of range are limited, a switch given 0.5 stays off while 1.5 and -3 turn it on, and a count
    // rounds 2.6 to 3.
    for (const auto& [identifier, given, held] : {Case{"G", 7, 1},
                                                  {"G", std::nan(""), 1},
                                                  {"G", -INFINITY, 0},
                                                  {"G", 1e300, 1},
                                                  {"B", 0.5, 0},
                                                  {"B", 1.5, 1},
                                                  {"B", 0.49, 0},
                                                  {"B", -3, 1},
                                                  {"N", 2.6, 3},
                                                  {"N", 1e300, 4}}) {
        probe[identifier].setValue(given);
        EXPECT_EQ(probe[identifier].getValue<float>(), held) << identifier << " given " << given;
    }
    probe["G"].setNormalizedValue(0.5f);
    // The same 0.5 is true as a bool, being other than zero, but 0 as an int.
    EXPECT_TRUE(probe["G"].getValue<bool>());
    EXPECT_EQ(probe["G"].getValue<int>(), 0);
    probe["N"].setNormalizedValue(0.5f);
    EXPECT_EQ(probe["N"].getValue<int>(), 2);
}

TEST_F(Parameters, FollowTheDspWithoutTellingTheHost) {
    probe.activate(false);
    effect().values[Level] = 3;
    effect().values[Tone] = 0.5000001f;
    // The values set above reach the parameters in two steps: this tick on the audio side, then
    // the refresh. The level of 3 is limited to 1 on the way.
    probe.audio()->controlTick();
    for (const char* identifier : {"L", "T"})
        probe[identifier].refreshFromDsp();
    EXPECT_EQ(probe["L"].getValue<float>(), 1);
    EXPECT_FALSE(probe.isChanged()) << "neither a meter nor rounding is an edit";

    effect().values[Tone] = 0.25f;
    probe.audio()->controlTick();
    probe["T"].refreshFromDsp();
    EXPECT_EQ(probe["T"].getValue<float>(), 0.25f);
    EXPECT_TRUE(probe.isChanged());
    EXPECT_THAT(host.takeCalls(), IsEmpty());
}

TEST_F(Parameters, HandOutThirtyOneBridgeBits) {
    ParameterBase& gain = probe["G"];
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(gain.allocateBridgeBit(), 1u << i);
    // Bits 0 to 30 are taken, and 0 says that none is left.
    EXPECT_EQ(gain.allocateBridgeBit(), 0u);
    // Clears the bit before it is released, so that the last check shows that allocation marks it
    // as changed anew.
    gain.takeChange(4);
    gain.releaseBridgeBit(4);
    EXPECT_EQ(gain.allocateBridgeBit(), 4u);
    EXPECT_TRUE(gain.takeChange(4));
}

TEST_F(HostList, DescribesEachKindOfParameter) {
    // The name length is a limit that the caller passes in: 2 cuts the name to "Ga", while 0 sets
    // no limit. An index outside the list leaves the info as it was.
    const auto infoAt = [&](int index, int nameLength) {
        AB::ParameterInfo info{.nameLength = nameLength, .name = "untouched"};
        probe.audio()->getParameterInfo(index, info);
        return std::tuple(info.name, info.nameLength, info.steps, info.stepMark, info.floatValued, info.defaultValue);
    };
    EXPECT_EQ(infoAt(0, 2), std::tuple("Ga", 2, 0, 0, true, 0.5f));
    EXPECT_EQ(infoAt(2, 0), std::tuple("Bypass", 0, 2, 1, false, 0.0f));
    EXPECT_EQ(infoAt(3, 16), std::tuple("Count", 16, 5, 0, false, 0.0f));
    for (const int index : {-1, 4})
        EXPECT_EQ(std::get<0>(infoAt(index, 16)), "untouched");
}

TEST_F(HostList, EndsAGestureAtTheIndexWhereItBegan) {
    IComponentAudio& audio = *probe.audio();
    // No gesture has begun on "T", so there is none to end, and "L" can neither begin nor end one.
    EXPECT_FALSE(audio.endEdit(probe["T"]) || audio.beginEdit(probe["L"]) || audio.endEdit(probe["L"]));

    audio.beginEdit(probe["T"]);
    // Moves "T" from index 1 to index 0 in the middle of its gesture. The end must still name 1,
    // or the host would see a gesture at 1 that never closes.
    probe.part().showToHost(0, HostParameterList::setOf(0));
    EXPECT_EQ(probe["T"].hostIndex(), 0);
    // Gestures nest: the inner begin and end stay silent, and the host hears of the outermost pair
    // alone.
    audio.beginEdit(probe["T"]);
    audio.endEdit(probe["T"]);
    EXPECT_THAT(host.takeCalls(), ElementsAre("begin 1", "display"));
    audio.endEdit(probe["T"]);
    EXPECT_THAT(host.takeCalls(), ElementsAre("end 1"));
}

// The view size belongs to the host's state and is left out of a preset. "C" and "L" are missing
// from the tree, but the stream still lists their identifiers, without values.
TEST_F(State, HasItsStoredLayouts) {
    probe.setViewSize(150);
    probe["G"].setValue(1);
    probe["N"].setValue(3);

    Map expected = stateWith({{"G", 1.0}, {"T", 0.5}, {"B", false}, {"N", 3}});
    EXPECT_EQ(savedTree(probe, StateMode::Preset), PresetValue(expected));
    expected.set("view_size", 150);
    EXPECT_EQ(savedTree(probe, StateMode::Host), PresetValue(expected));

    // clang-format off
    EXPECT_EQ(savedStream(probe, StateMode::Host), (Bytes{
        1, 0, 0, 0,  150, 0, 0, 0,  1,  6, 0, 0, 0,
        1, 0, 0, 0, 'G', 0,  0, 0, 0x80, 0x3f,
        1, 0, 0, 0, 'T', 0,  0, 0, 0, 0x3f,
        1, 0, 0, 0, 'B', 0,  0,
        1, 0, 0, 0, 'N', 0,  3, 0, 0, 0,
        1, 0, 0, 0, 'C', 0,
        1, 0, 0, 0, 'L', 0}));
    // clang-format on
}

TEST_F(State, EachModeLoadsItsShare) {
    probe.setViewSize(150);
    probe["G"].setValue(1);
    probe["B"].setValue(true);
    const Bytes stream = savedStream(probe, StateMode::Host);
    const PresetValue tree = savedTree(probe, StateMode::Host);
    // Discards the calls caused by the edits above, so that the check at the end covers the loads
    // alone.
    host.takeCalls();

    // A host state restores everything and counts as a change. A preset takes neither view size
    // nor bypass and leaves the component unchanged; a compare slot takes the bypass but not the
    // size. A view size of 0 means that none was taken.
    for (const auto& [mode, viewSize, bypass, changed] : {std::tuple{StateMode::Host, 150, true, true},
                                                          {StateMode::Preset, 0, false, false},
                                                          {StateMode::CompareSlot, 0, true, true}}) {
        for (const bool fromTree : {false, true}) {
            Probe other;
            // Shares the recording host, so a load that told the host anything would show up at
            // the end.
            other.init(host);
            ASSERT_TRUE(fromTree ? other.loadState(tree, mode) : loadStream(other, stream, mode));
            EXPECT_EQ(other["G"].getValue<float>(), 1);
            EXPECT_EQ(other["G"].getLoadedOrDefault<float>(), 1);
            EXPECT_EQ(std::tuple(other.viewSize(), other["B"].getValue<bool>(), other.isChanged()),
                      std::tuple(viewSize, bypass, changed));
        }
    }
    EXPECT_THAT(host.takeCalls(), IsEmpty());
}

TEST_F(State, SavesWhatTheDspHoldsAndCountsOnlyAPresetAsLoaded) {
    probe["T"].setValue(1);
    // A block without frames or channels still delivers the waiting write. The effect then holds
    // 0.75 rather than the 1 it was given.
    probe.audio()->process(0, {});
    probe.setChanged(false);
    // Saving for the host brings the parameter up to the effect's 0.75 but leaves the loaded value
    // at 0.5. Saving a preset makes 0.75 the loaded value, and neither counts as an edit.
    savedTree(probe, StateMode::Host);
    EXPECT_EQ(probe["T"].getValue<float>(), 0.75f);
    EXPECT_EQ(probe["T"].getLoadedOrDefault<float>(), 0.5f);
    savedStream(probe, StateMode::Preset);
    EXPECT_EQ(probe["T"].getLoadedOrDefault<float>(), 0.75f);
    EXPECT_FALSE(probe.isChanged());
}

TEST_F(State, ATreeIsTakenWholeOrNotAtAll) {
    struct Case {
        PresetValue tree;
        bool loads;
        float gain;
    };
    const Map lackingValue{{"parameters", Map{{"G", Map{{"value", 1.0}}}, {"T", Map{}}}}};
    // Identifiers match in either case, except that of the foreign bypass "V3BP". An unknown name,
    // a wrong type (the integer 1 for 1.0) or a lacking value refuses the whole tree. NaN loads
    // but leaves the value alone, 9.0 is limited to 1, and the contents of unsaved or skipped
    // parameters are not looked at.
    const Case cases[] = {
        {stateWith({{"g", 1.0}}), true, 1},
        {stateWith({{"G", 1.0}, {"V3BP", true}}), true, 1},
        {stateWith({{"G", 1.0}, {"v3bp", true}}), false, 0.5f},
        {stateWith({{"G", 1.0}, {"A", 1.0}}), false, 0.5f},
        {stateWith({{"G", 1}}), false, 0.5f},
        {stateWith({{"G", 1.0}, {"T", "bright"}}), false, 0.5f},
        {stateWith({{"G", std::nan("")}}), true, 0.5f},
        {stateWith({{"G", 9.0}, {"L", "not persisted"}, {"Skipped", 0}}), true, 1},
        {lackingValue, false, 0.5f},
        {Map{}, false, 0.5f},
        {PresetValue(), false, 0.5f},
    };
    probe.part().skipped = "Skipped";
    for (const auto& each : cases) {
        SCOPED_TRACE(&each - cases);
        // Puts back a known gain and the changed mark, so that a refusal shows by leaving both and
        // a load by clearing the mark.
        probe["G"].setValue(0.5);
        probe.setChanged(true);
        EXPECT_EQ(probe.loadState(each.tree, StateMode::Preset), each.loads);
        EXPECT_EQ(probe["G"].getValue<float>(), each.gain);
        EXPECT_EQ(probe.isChanged(), !each.loads);
    }
}

TEST_F(State, TakesOnlyAnOfferedViewSize) {
    // A size not on offer, one of the wrong type, and one whose low 32 bits are 150 and would pass
    // if it were narrowed before the check. Each is ignored without failing the rest of the load.
    for (const PresetValue& size : FXF::DB::PresetValueArray{110, 150.0, (std::int64_t{1} << 32) + 150}) {
        Map state = stateWith({});
        state.set("view_size", size);
        EXPECT_TRUE(probe.loadState(state, StateMode::Host));
        EXPECT_FALSE(probe.hasViewSize());
    }

    // Here the size is fine but a parameter is unknown, so nothing may be taken, the size
    // included.
    Map refused = stateWith({{"Unknown", 1.0}});
    refused.set("view_size", 150);
    EXPECT_FALSE(probe.loadState(refused, StateMode::Host));
    EXPECT_FALSE(probe.hasViewSize());
}

TEST_F(State, ACutStreamFailsAndNeverZeroesAValue) {
    const Bytes whole = savedStream(probe, StateMode::Host);
    // Tries each shorter length, from the empty stream to one byte short. Saving again proves that
    // the failed load changed nothing; the defaults of 0.5 would expose a value that was zeroed.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        EXPECT_FALSE(loadStream(probe, std::span(whole).first(size), StateMode::Host)) << size;
        EXPECT_EQ(savedStream(probe, StateMode::Host), whole) << size;
    }
}

TEST_F(State, AStreamMayHoldAForeignBypassAndSkippedValuesButNoOtherSurprise) {
    // Puts a header in front of the parameters, so that the cases below differ in their version or
    // their list alone.
    const auto load = [&](Bytes parameters, std::uint8_t version = 1) {
        parameters.insert(parameters.begin(), {version, 0, 0, 0, 0, 0, 0, 0, 1});
        return loadStream(probe, parameters, StateMode::Host);
    };
    const Bytes good{3, 0, 0, 0, 4,   0, 0, 0, 'V', 0, '3', 0, 'B', 0, 'P', 0, 1, // count, then the bypass
                     1, 0, 0, 0, 'T', 0, 0, 0, 0,   0, 1,   0, 0,   0, 'G', 0, 0, 0, 0x80, 0x3f};
    // Refuses another version, an empty list and an unknown parameter, in that order.
    EXPECT_FALSE(load(good, 2) || load({0, 0, 0, 0}) || load({1, 0, 0, 0, 1, 0, 0, 0, 'X', 0, 0}));
    probe.part().skipped = "T";
    EXPECT_TRUE(load(good));
    // The skipped value is not applied, but its bytes must still be read past, or "G" behind it
    // would not load as 1.
    EXPECT_EQ(probe["T"].getValue<float>(), 0.5f);
    EXPECT_EQ(probe["G"].getValue<float>(), 1);
}

// The stream carries whether the effect was running. Loading an inactive one reports the stop at
// once, though the block under way is still processed; the next activation then starts afresh,
// with a second reset.
TEST_F(State, SavedWhileInactiveStopsTheEffectBetweenBlocks) {
    const Bytes inactive = savedStream(probe, StateMode::Host);
    probe.activate(false);
    ASSERT_TRUE(loadStream(probe, inactive, StateMode::Host));
    EXPECT_TRUE(probe.isInactive());
    EXPECT_EQ(processed(1), 0.5f) << "the running block keeps its effect";

    probe.activate(false);
    EXPECT_EQ(effect().resets, 2);
    EXPECT_FALSE(probe.isInactive());
}

} // namespace
} // namespace QV::TEST::PROBE
