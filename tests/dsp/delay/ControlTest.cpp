/*
 * Tests how the delay takes changes while it runs and while it is suspended. Plain values ramp,
 * switches that change the structure fade the whole signal out, land in the silence and fade back
 * in, and a suspended core takes its values without either. With Mix at 0 and a constant as input,
 * the output is the dry gain itself, which makes ramps and dips readable frame by frame. Other
 * tests listen for echoes, levels, the length of the tail, or a second rig that reached the same
 * settings another way.
 */
#include "DelayRig.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace QV::TEST {
namespace {

using enum DSP::DelayParam;
using DSP::DelayStyle;
using DSP::valueOf;

/// The dry signal's gain, frame by frame, after a change to a running core.
Signal dryGainAfter(const Settings& change) {
    DelayRig rig({{Mix, 0}, {TapeType, 0}});
    // Ten blocks of 128 frames outlast the 1024-frame ramps, so the change meets a settled core.
    rig.rest(1280);
    rig.set(change);
    return rig.play(Signal(4800, 1)).left;
}

TEST(DelayControls, AValueRampsOverTwentyMillisecondsFromTheNextTick) {
    const Signal gain = dryGainAfter({{Mix, 1}});
    // The change waits for the tick after frame 127, and the ramp then takes eight blocks of 128
    // frames.
    EXPECT_NEAR(gain[127], 1, 1e-4);
    EXPECT_NEAR(gain[127 + 512], 0.5, 1e-4);
    EXPECT_NEAR(gain[127 + 1024], 0, 1e-4);
}

TEST(DelayControls, ACutThatIsTurnedOffIsGoneAltogether) {
    // At this rate a ramp's samples overshoot its target a little.
    DelayRig rig({{LowCut, 0.7f}, {HighCut, 0.3f}, {Time, 0}}, 144000);
    DelayRig never({{Time, 0}}, 144000);
    rig.set({{LowCut, 0}, {HighCut, 1}});
    rig.rest(24000);
    never.rest(24000);
    // Exact equality asks for the filters to be out of the path, not just opened as far as they
    // go.
    EXPECT_EQ(rig.play(noise(1000, 1)).left, never.play(noise(1000, 1)).left);
}

TEST(DelaySwitches, DipTheWholeSignalUnlessNothingChanges) {
    struct Case {
        Setting change;
        int fadeBlocks;
    };
    for (const auto& [change, fadeBlocks] : {Case{{PingPong, 1}, 9},
                                             {{DualGroups, 1}, 9},
                                             {{Style, 1}, 9},
                                             {{ModulationMode, 0.2f}, 9},
                                             {{VintageQuality, 0}, 3},
                                             {{TapeType, 1}, 3},
                                             {{ModulationOnDry, 0}, 9},
                                             {{FilterInLoop, 1}, 9},
                                             {{PingPong, 0.4f}, 0},
                                             {{ParallelGroups, 1}, 0},
                                             {{Style, 0.19f}, 0},
                                             {{ModulationMode, 0.1f}, 0},
                                             {{VintageQuality, 0.8f}, 0},
                                             {{TapeType, 0.2f}, 0}}) {
        SCOPED_TRACE(static_cast<int>(change.param));
        const Signal gain = dryGainAfter({change});
        EXPECT_NEAR(gain.back(), 1, 1e-4);
        if (fadeBlocks == 0) {
            // These changes stay on the same side of their switch, or set something that has no
            // effect as things stand, so the gain may not dip at all.
            EXPECT_EQ(std::ranges::min(gain), gain.back());
            continue;
        }
        // The fade multiplies the dry signal three times.
        EXPECT_NEAR(gain[127 + 64 * fadeBlocks], 0.125, 1e-4);
        EXPECT_EQ(peakOf(slice(gain, 128 * (fadeBlocks + 1), 128 * (fadeBlocks + 2))), 0);
    }
}

TEST(DelaySwitches, ANewRoutingOrStyleDropsEveryEchoHoweverFarBack) {
    const Settings vintage{{Style, valueOf(DelayStyle::Vintage)}};
    const std::pair<Settings, Settings> switches[] = {{{}, {{PingPong, 1}}},
                                                      {{}, vintage},
                                                      {vintage, {{Style, 0}}},
                                                      {vintage, {{DualGroups, 1}, {Group1Time, 1}}},
                                                      {{}, {{DualGroups, 1}, {Group1Time, 1}, {ModernModDepth, 1}}}};
    for (const auto& [before, change] : switches) {
        DelayRig rig(Settings{{StereoSpread, 1}, {Feedback, 0.5f}, {Time, freeTime(50)}, {ModernModRate, 1}} + before);
        rig.play(noise(280000, 1, 0.5f));
        rig.set(change);
        rig.rest(1280);
        EXPECT_LT(peakOf(rig.rest(4800).left), 1e-9);
        // Silence at the old time could also come from echoes that are only out of reach, so the
        // longest time looks for leftovers further back.
        rig.set({{Time, 1}, {Offset, 1}, {Asymmetry, 1}});
        EXPECT_EQ(peakOf(rig.rest(140000).right), 0) << "a longer time reaches further back";
    }
}

TEST(DelaySwitches, EchoesSurviveWhatChangesNoStructure) {
    const auto echoAfter = [](const auto& disturb) {
        DelayRig rig;
        rig.play(impulse(4096));
        disturb(rig);
        // The default echo comes after 24002 frames, counted from the impulse. The 4096 frames
        // played before the disturbance are taken off.
        return rig.rest(24000).left[24002 - 4096];
    };
    EXPECT_NEAR(echoAfter([](DelayRig& rig) { rig.set({{Style, 1}, {Style, 0}}); }), 1, 1e-4);
    EXPECT_NEAR(echoAfter([](DelayRig& rig) { rig.set({{VintageQuality, 0}, {PingPong, 0}}); }), 1, 1e-4);
    EXPECT_NEAR(echoAfter([](DelayRig& rig) {
                    rig.core().deactivate();
                    rig.core().reset();
                    rig.core().activate();
                }),
                1, 1e-4);
}

TEST(DelaySwitches, RepeatingASwitchWhileItsFadeRisesDoesNotLandItAgain) {
    DelayRig rig;
    rig.rest(1280);
    rig.set({{PingPong, 1}});
    rig.rest(128 * 16);
    // By now the nine-block fade has gone down and is coming up again. Landing once more would
    // clear the lines, and with them the echo of the impulse played next.
    rig.set({{PingPong, 1}});
    EXPECT_GT(peakOf(rig.play(impulse(25000)).left), 0.1);
}

TEST(DelaySwitches, ADipCutShortBySuspendingStillComesBackUp) {
    DelayRig rig({{Mix, 0}});
    rig.rest(1280);
    rig.set({{Style, 1}});
    // Four blocks stop in the middle of the nine-block fade, so the core is suspended while the
    // gain is still on its way down.
    rig.rest(512);
    rig.core().deactivate();
    rig.core().activate();
    rig.core().controlTick();
    EXPECT_NEAR(rig.play(Signal(2400, 1)).left.back(), 1, 1e-4);
}

TEST(DelaySuspended, TakesAVintageTimeAndResumesWithoutASpike) {
    DelayRig rig({{Style, valueOf(DelayStyle::Vintage)}});
    rig.rest(4800);
    rig.core().deactivate();
    rig.set({{Time, freeTime(25)}});
    rig.core().activate();
    const Signal out = rig.play(impulse(2000)).left;
    // The new time applies at once: 25 ms are 1200 frames at 48 kHz, and the echo comes two frames
    // after that.
    EXPECT_NEAR(static_cast<double>(std::ranges::max_element(out) - out.begin()), 1202, 2);

    // 4801 frames are not a whole number of blocks, so the reset comes in the middle of one.
    rig.play(noise(4801, 1, 0.1f));
    rig.core().reset();
    EXPECT_LT(peakOf(rig.play(noise(4800, 2, 0.1f)).left), 0.15);
}

TEST(DelaySuspended, HoldsTheLastValuesRequested) {
    const Settings change{{Mix, 0.3f}, {LowCut, 0.8f}, {Saturation, 0.7f}, {InputGain, 0.5f}};
    DelayRig interrupted({{Time, freeTime(10)}});
    interrupted.set(change);
    // This stops inside the 1024-frame ramps, so the values asked for have not been reached yet
    // when the core is suspended.
    interrupted.rest(300);
    interrupted.core().deactivate();
    interrupted.core().activate();
    // Together with the 300 before, this makes 9600 frames, as many as the other rig rests. The
    // exact comparison needs both to have run equally long.
    interrupted.rest(9300);
    DelayRig direct(Settings{{Time, freeTime(10)}} + change);
    direct.rest(9600);
    EXPECT_EQ(interrupted.play(noise(2000, 1)).left, direct.play(noise(2000, 1)).left);
}

TEST(DelaySuspended, SoundsTheSameWhetherSetUpBeforeOrAfterANewRate) {
    for (const float quality : {0.0f, 1.0f}) {
        const Settings settings{{Style, valueOf(DelayStyle::Vintage)},
                                {VintageQuality, quality},
                                {Time, freeTime(70)},
                                {ModulationMode, valueOf(DSP::ModulationMode::Filter)},
                                {FilterMode, 0.2f},
                                {FilterDepth, 0}};
        DelayRig before(settings, 32000);
        DelayRig after({}, 32000);
        after.core().deactivate();
        after.set(settings);
        after.core().activate();
        before.rest(9600);
        after.rest(9600);
        EXPECT_LT(largestDifference(before.play(noise(4800, 1)).left, after.play(noise(4800, 1)).left), 1e-5);
    }
}

TEST(DelayReadOuts, ReportLevelsAndTheModulationsPhase) {
    DelayRig rig({{Mix, 0}, {OutputGain, 1}, {ModernModRate, 0.5f}});
    EXPECT_EQ(rig.get(InputLevelLeft), -100);
    rig.play({Signal(12000, 0.1f), Signal(12000, 0.01f)});
    EXPECT_NEAR(rig.get(InputLevelLeft), -20, 0.01);
    EXPECT_NEAR(rig.get(InputLevelRight), -40, 0.01);
    // Full output gain adds 12 dB: -20 becomes -8, and -40 becomes -28.
    EXPECT_NEAR(rig.get(OutputLevelLeft), -8, 0.01);
    EXPECT_NEAR(rig.get(OutputLevelRight), -28, 0.01);
    EXPECT_NEAR(rig.get(ModernModIndicator), 1, 1e-4) << "a quarter of a 1 Hz sine";
}

TEST(DelayReadOuts, ARateIndicatorFollowsTheEffectThatIsHeardAndTheSongPosition) {
    for (const auto& [mode, sync, indicator] :
         {std::tuple{DSP::ModulationMode::Phaser, PhaserSync, PhaserRateIndicator},
          {DSP::ModulationMode::Filter, FilterSync, FilterRateIndicator}}) {
        const auto indicatorAt = [mode = mode, sync = sync, indicator = indicator](double quarterNotes) {
            DelayRig rig({{ModulationMode, valueOf(mode)}, {sync, 1}});
            rig.core().setTempo(120);
            rig.core().setSongPosition(quarterNotes, true);
            rig.rest(6000);
            return rig.get(indicator);
        };
        // At 120 beats a minute, half a quarter note is 0.25 s of the sweep. Both rigs rest
        // equally long, so only the song position can set the indicators apart.
        EXPECT_GT(std::abs(indicatorAt(0.5) - indicatorAt(0)), 0.1);
    }
}

/// In host frames, to the block.
int tailOf(DelayRig rig, int limit) {
    // The rig comes by value, so each measurement uses up its own. The limit ends the count for a
    // tail that doesn't die away.
    rig.core().startTail();
    int frames = 0;
    for (; rig.core().isTailActive() && frames < limit; frames += 128)
        rig.play(frames == 0 ? impulse(128) : Signal(128));
    return frames;
}

TEST(DelayTail, LastsTwiceTheLoopsDecayAtAnyRate) {
    const Settings short100{{Time, freeTime(100)}};
    // 12000 frames are 0.25 s, and at 96 kHz the same time takes 24000.
    EXPECT_NEAR(tailOf(DelayRig(short100), 1e6), 12000, 128);
    EXPECT_NEAR(tailOf(DelayRig(short100, 96000), 1e6), 24000, 128);
    // A loop gain of 0.1 loses 20 dB a round, or 100 dB in five. Twice five rounds of 4800 frames
    // add 48000 to the 12000.
    EXPECT_NEAR(tailOf(DelayRig(short100 + Settings{{Feedback, loopGain(0.1f)}}), 1e6), 60000, 128);
    // The count moves in blocks and stops at the first multiple of 128 that reaches the limit,
    // 200064.
    EXPECT_GE(tailOf(DelayRig({{Time, 0}, {Feedback, 0.84f}}), 200000), 200000);

    const int diffuse = tailOf(DelayRig(short100 + Settings{{Style, valueOf(DelayStyle::Diffusion)}}), 1e6);
    EXPECT_GT(diffuse, 24000);
    EXPECT_LT(diffuse, 1e6);
}

TEST(DelayCopy, TakesOverEveryValueAndTheSound) {
    DelayRig source(
        {{TimeMode, 0.3f}, {Time, 0.3f}, {Feedback, 0.4f}, {PingPong, 1}, {LowCut, 0.6f}, {Saturation, 0.3f}});
    DelayRig copy;
    copy.core().deactivate();
    // The values are taken over while the copy is suspended, and activating it puts them to use.
    copy.core().copyParameters(source.core());
    copy.core().activate();
    for (std::uint32_t id = 0; id < DSP::delayParamCount; ++id)
        EXPECT_EQ(copy.core().getParameter(id), source.core().getParameter(id)) << id;

    source.rest(9600);
    copy.rest(9600);
    // Equal read-outs alone would not show that the copied values also reached the filters, times
    // and gains derived from them.
    EXPECT_LT(largestDifference(copy.play(noise(36000, 1)).right, source.play(noise(36000, 1)).right), 1e-6);
}

} // namespace
} // namespace QV::TEST
