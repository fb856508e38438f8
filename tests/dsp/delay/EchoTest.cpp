/*
 * Checks to the frame where echoes fall, and how loud they are. An impulse goes through a rig, the
 * output is boiled down to a list of frames and gains, and that list is matched against the
 * expected one. A single delay comes first, then a table of network settings, then delays set in
 * notes, and last other sample rates, where a sine stands in for the impulse. Tests that change
 * the time of a running core let it rest first, so that the impulse meets only the new delay.
 */
#include "DelayRig.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

namespace QV::TEST {
namespace {

using enum DSP::DelayParam;
using DSP::valueOf;

struct Echo {
    int frame;
    double gain;
};

std::ostream& operator<<(std::ostream& out, const Echo& echo) {
    return out << echo.gain << " at " << echo.frame;
}

using Echoes = std::vector<Echo>;

// Every sample above the threshold counts as an echo of its own, so an echo smeared over two
// frames gives two entries and fails the match.
Echoes echoesIn(const Signal& signal) {
    Echoes echoes;
    for (std::size_t i = 0; i < signal.size(); ++i)
        if (std::abs(signal[i]) > 1e-4) echoes.push_back({static_cast<int>(i), signal[i]});
    return echoes;
}

// The frame must be exact and only the gain has some tolerance. Pointwise hands over pairs of
// found and expected echoes, and also fails when the lists differ in length, so a stray or missing
// echo is caught too.
MATCHER(IsEcho, "") {
    const auto& [found, expected] = arg;
    return found.frame == expected.frame && std::abs(found.gain - expected.gain) < 2e-4;
}

void expectEchoes(const Signal& signal, const Echoes& expected) {
    EXPECT_THAT(echoesIn(signal), testing::Pointwise(IsEcho(), expected));
}

// The feedback value 0.5 is a gain of 0.6, as the full range is 1.2. 500 ms are 24000 frames, so
// the first echo falls at 24002 and each later one 24003 after the last. A fourth would come at
// 96011, past the end of the signal.
TEST(DelayEcho, AHalfSecondAtSixtyPercent) {
    const Stereo out = DelayRig({{Feedback, 0.5f}}).play(impulse(80000));
    expectEchoes(out.left, {{24002, 1}, {48005, 0.6}, {72008, 0.36}});
    EXPECT_EQ(out.left, out.right);
}

// The settings are added to those of the test below, and the lists are what an impulse of 1 on the
// left and 0.5 on the right must give.
struct EchoCase {
    const char* name;
    Settings settings;
    Echoes left;
    Echoes right;
};

class DelayNetwork : public testing::TestWithParam<EchoCase> {};

// 100 ms are 4800 frames. A line adds 2 frames, and closing the loop 1. The impulse is 1 left and 0.5 right.
TEST_P(DelayNetwork, PlacesItsEchoes) {
    // Later settings win, so a case may replace the time or the feedback given here.
    const Settings settings = Settings{{Time, freeTime(100)}, {Feedback, loopGain(0.5f)}} + GetParam().settings;
    const Stereo out = DelayRig(settings).play({impulse(16000), impulse(16000, 0.5f)});
    expectEchoes(out.left, GetParam().left);
    expectEchoes(out.right, GetParam().right);
}

// Gives the groups different times, 4800 and 7200 frames, so that their echoes can be told apart.
// The case's settings come last and may override these.
Settings dual(const Settings& settings) {
    return Settings{{DualGroups, 1}, {Group1Time, freeTime(100)}, {Group2Time, freeTime(150)}} + settings;
}

// The gains follow from a few laws. A balance b scales the left by 2(1 - b) and the right by 2b,
// so a dry balance of 0.25 turns 1 and 0.5 into 1.5 and 0.25. A mix of 0.75 leaves the wet side
// whole and halves the dry one. Width scales half the difference of the sides, here 0.25, about
// their mean of 0.75: doubled, it gives 1.25 and 0.25. In series the second group's echo falls at
// 4802 + 7202 = 12004. Echoes due after frame 16000 are not listed.
const EchoCase echoCases[] = {
    {"Dry", {{Mix, 0}, {DryBalance, 0.25f}}, {{0, 1.5}}, {{0, 0.25}}},
    {"MostlyWet", {{Mix, 0.75f}, {Feedback, 0}}, {{0, 0.5}, {4802, 1}}, {{0, 0.25}, {4802, 0.5}}},
    {"TrimSparesTheDrySignal",
     {{Mix, 0.5f}, {Feedback, 0}, {InputTrim, 0.5f}},
     {{0, 1}, {4802, 0.5}},
     {{0, 0.5}, {4802, 0.25}}},
    {"NoInputGain", {{InputGain, 0}}, {}, {}},
    {"WetBalance", {{Feedback, 0}, {WetBalance, 0.75f}}, {{4802, 0.5}}, {{4802, 0.75}}},
    {"MonoWidth", {{Feedback, 0}, {Width, 0}}, {{4802, 0.75}}, {{4802, 0.75}}},
    {"DoubleWidth", {{Feedback, 0}, {Width, 1}}, {{4802, 1.25}}, {{4802, 0.25}}},
    {"NoTime", {{Feedback, 0}, {Time, 0}, {Offset, 1}, {StereoSpread, 1}}, {{2, 1}}, {{2, 0.5}}},
    {"PingPong", {{PingPong, 1}}, {{4802, 0.75}, {14407, 0.375}}, {{9604, 0.75}}},
    {"PingPongOtherSide", {{PingPong, 1}, {PingPongSide, 1}}, {{9604, 0.75}}, {{4802, 0.75}, {14407, 0.375}}},
    // The three lines move by -180, +360 and -360 frames on the left, and the other way on the right.
    {"Wide",
     {{StereoSpread, 0.3f}},
     {{4622, 1}, {9784, 0.5}, {14227, 0.25}},
     {{4982, 0.5}, {9424, 0.25}, {14587, 0.125}}},
    {"Asymmetry",
     {{Asymmetry, 0.75f}},
     {{6002, 1}, {9604, 0.5}, {15607, 0.25}},
     {{6002, 0.5}, {9604, 0.25}, {15607, 0.125}}},
    {"Offset", {{Offset, 0.7f}}, {{7202, 1}, {12004, 0.5}}, {{7202, 0.5}, {12004, 0.25}}},
    {"QuietFirstTap",
     {{LevelRatio, 0.25f}},
     {{4802, 0.5}, {9604, 0.5}, {14407, 0.125}},
     {{4802, 0.25}, {9604, 0.25}, {14407, 0.0625}}},
    {"QuietestSecondTap",
     {{LevelRatio, 1}},
     {{4802, 1}, {9604, 0.0561}, {14407, 0.25}},
     {{4802, 0.5}, {9604, 0.02805}, {14407, 0.125}}},
    {"Series", dual({{Feedback, 0}}), {{4802, 1}, {12004, 1}}, {{4802, 0.5}, {12004, 0.5}}},
    // Two groups have a dry balance and a width of their own, and ignore those of the single group.
    {"DualDry", dual({{Mix, 0}, {DualDryBalance, 0.25f}, {DryBalance, 1}}), {{0, 1.5}}, {{0, 0.25}}},
    {"DualMonoWidth",
     dual({{Feedback, 0}, {DualWidth, 0}, {Width, 1}}),
     {{4802, 0.75}, {12004, 0.75}},
     {{4802, 0.75}, {12004, 0.75}}},
    {"DualDoubleWidth",
     dual({{Feedback, 0}, {DualWidth, 1}, {Width, 0}, {DualDryBalance, 1}, {Mix, 0.75f}}),
     {{4802, 1.25}, {12004, 1.25}},
     {{0, 0.5}, {4802, 0.25}, {12004, 0.25}}},
    {"ParallelPannedApart",
     dual({{ParallelGroups, 1}, {Group1Balance, 0}, {Group2Balance, 1}, {GroupMix, 0.75f}}),
     {{4802, 1}, {9605, 0.5}, {14408, 0.25}},
     {{7202, 1}, {14405, 0.5}}},
    {"FeedbackBalance",
     dual({{ParallelGroups, 1}, {GroupFeedbackBalance, 1}}),
     {{4802, 1}, {7202, 1}, {14405, 0.5}},
     {{4802, 0.5}, {7202, 0.5}, {14405, 0.25}}},
    {"SeparateFeedback",
     dual({{ParallelGroups, 1}, {SeparateFeedback, 1}, {Group1Feedback, loopGain(0.2f)}}),
     {{4802, 1}, {7202, 1}, {9605, 0.2}, {14408, 0.04}},
     {{4802, 0.5}, {7202, 0.5}, {9605, 0.1}, {14408, 0.02}}},
    {"ShapedSecondGroup",
     dual({{ParallelGroups, 1}, {GroupMix, 1}, {Group2Offset, 0.3f}}),
     {{4802, 1}, {12004, 0.5}},
     {{4802, 0.5}, {12004, 0.25}}},
};

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(, DelayNetwork, testing::ValuesIn(echoCases),
                         [](const auto& info) { return info.param.name; });

// The frames are the length of the note, without the 2 that the line adds. The value read back
// differs from the one set only where the note was too long.
struct NoteCase {
    DSP::TimeMode mode;
    double bpm;
    float value;
    int frames;
    float readBack;
};

TEST(DelaySync, EchoesArriveOnTheNote) {
    using enum DSP::TimeMode;
    // The value picks one of eight notes, each twice as long as the one before: 0.5 is slot 4, a
    // quarter note, which lasts 24000 frames at 120 bpm, half as much again when dotted and two
    // thirds as a triplet. In the last case two bars at 100 bpm would take 4.8 s, so the value
    // drops to just under 7/8, the slot of one bar.
    for (const NoteCase& note : {NoteCase{Straight, 120, 0.5f, 24000, 0.5f},
                                 {Dotted, 120, 0.5f, 36000, 0.5f},
                                 {Triplet, 120, 0.6f, 16000, 0.6f},
                                 {Straight, 60, 0, 3000, 0},
                                 {Straight, 120, 1, 192000, 1},
                                 {Straight, 100, 0.99f, 115200, 0.87499875f}}) {
        SCOPED_TRACE(note.frames);
        DelayRig rig;
        // Tempo and note change while the core is inactive, so the impulse can follow at once,
        // without a rest.
        rig.core().deactivate();
        rig.core().setTempo(note.bpm);
        rig.set({{TimeMode, valueOf(note.mode)}, {Time, note.value}});
        rig.core().activate();
        expectEchoes(rig.play(impulse(note.frames + 100)).left, {{note.frames + 2, 1}});
        EXPECT_FLOAT_EQ(rig.get(Time), note.readBack);
    }
}

TEST(DelaySync, EachOfTwoGroupsKeepsToItsOwnNote) {
    using enum DSP::TimeMode;
    DelayRig rig(dual({{ParallelGroups, 1}, {Feedback, 0}, {Group1Time, freeTime(650)}}));
    rig.core().setTempo(120);
    rig.set({{Group1TimeMode, valueOf(Straight)}});
    // 4.5 / 8 is the middle of slot 4. The quarter note of 500 ms is 150 ms away, the half note of
    // 1000 ms is 350 ms away.
    EXPECT_EQ(rig.get(Group1Time), 4.5f / 8) << "a quarter note is nearer to 650 ms than a half note";
    EXPECT_EQ(rig.get(Group2Time), freeTime(150));

    // The last two settings belong to the single group and must not move either echo.
    rig.set({{Group1TimeMode, valueOf(Dotted)},
             {Group1Time, 0.5f},
             {Group2TimeMode, valueOf(Triplet)},
             {Group2Time, 0.6f},
             {TimeMode, valueOf(Straight)},
             {Time, 1}});
    rig.rest(24000);
    // A dotted quarter note lasts 750 ms, a quarter-note triplet 333 ms.
    expectEchoes(rig.play(impulse(40000)).left, {{16002, 1}, {36002, 1}});

    // A new tempo changes the lengths but not the stored values: the dotted quarter note now lasts
    // 1.5 s, or 72000 frames. The triplet of one bar lasts 128000.
    rig.core().setTempo(60);
    rig.set({{Group2Time, 1}});
    EXPECT_EQ(rig.get(Group1Time), 0.5f);
    EXPECT_EQ(rig.get(Group2Time), 0.87499875f) << "a triplet of two bars is too long, one bar is not";
    rig.rest(140000); // A clean line fades over half its new delay to what it then reads.
    expectEchoes(rig.play(impulse(130000)).left, {{72002, 1}, {128002, 1}});
}

TEST(DelaySync, AChangeOfModeKeepsTheTimeAsNearAsItCan) {
    DelayRig rig({{Time, freeTime(650)}});
    rig.core().setTempo(120);
    // Each call starts from what the last one left, so the order of the checks matters.
    const auto timeIn = [&](DSP::TimeMode mode) {
        rig.set({{TimeMode, valueOf(mode)}});
        return rig.get(Time);
    };
    EXPECT_EQ(timeIn(DSP::TimeMode::Straight), 4.5f / 8);
    EXPECT_EQ(timeIn(DSP::TimeMode::Dotted), 4.5f / 8);
    // The dotted quarter note lasts 750 ms, and the free mode takes over that time, not the 650 ms
    // of the start. It is 250 ms from both the quarter and the half note, and the tie goes to the
    // longer one, slot 5.
    EXPECT_EQ(timeIn(DSP::TimeMode::Free), freeTime(750));
    EXPECT_EQ(timeIn(DSP::TimeMode::Straight), 5.5f / 8) << "halfway between two notes";

    rig.set({{Time, 1}});
    EXPECT_EQ(timeIn(DSP::TimeMode::Dotted), 6.5f / 8) << "two dotted bars do not fit";
    EXPECT_EQ(timeIn(DSP::TimeMode::Free), freeTime(3000));
    rig.rest(200000);
    expectEchoes(rig.play(impulse(150000)).left, {{96002, 1}});
}

TEST(DelaySync, FollowsTheHostOrItsOwnTempoAndIgnoresNonsense) {
    DelayRig rig({{TimeMode, 0}, {Time, 0.5f}, {InternalTempo, 0.5f}});
    EXPECT_EQ(rig.get(TempoInUse), 100);
    // Only the first of these is a tempo. The others must leave it in place.
    for (const double bpm : {144.0, 0.0, -1.0, double{NAN}, double{INFINITY}})
        rig.core().setTempo(bpm);
    EXPECT_EQ(rig.get(TempoInUse), 144);

    rig.set({{FollowHostTempo, 0}});
    // No longer followed, the host's tempo must have no effect. The internal 160 bpm make a
    // quarter note of 18000 frames, where 60 bpm would make 48000.
    rig.core().setTempo(60);
    EXPECT_EQ(rig.get(TempoInUse), 160);
    rig.rest(48000);
    expectEchoes(rig.play(impulse(20000)).left, {{18002, 1}});
}

TEST(DelayRates, TheEchoKeepsItsTimeAndLevel) {
    for (const float rate :
         {22050.0f, 44100.0f, 50000.0f, 88200.0f, 96000.0f, 120000.0f, 144000.0f, 176400.0f, 192000.0f}) {
        DelayRig rig({{Time, freeTime(100)}}, rate);
        const Signal out = rig.play(sine(1000, rate, static_cast<std::size_t>(rate / 4), 0.5)).left;
        // The sine needs about 0.03 ms to rise past 0.1, and the line adds its frames, so the
        // onset may come up to 0.6 ms after the 100 ms.
        const auto onset = std::ranges::find_if(out, [](float sample) { return sample > 0.1f; }) - out.begin();
        EXPECT_NEAR(static_cast<double>(onset) / rate, 0.1003, 0.0003) << rate;
        // The signal lasts 250 ms, so its second half begins after the echo has set in and holds
        // nothing but the steady sine.
        EXPECT_NEAR(amplitudeAt(slice(out, out.size() / 2, out.size()), 1000, rate), 0.5, 0.005) << rate;
    }
}

} // namespace
} // namespace QV::TEST
