/*
 * Checks the LFO's rate knob and its phase at 48 kHz. The knob covers 0.1 to 10 Hz when free and
 * 22 notes when synced, where the tempo decides which notes lie within those limits. A knob
 * outside them is moved, so the tests read `value()` back before they ask for its text. The phase
 * runs from -1 to 1, two units a cycle, and song positions count beats.
 */
#include "dsp/modulation/LFOHelper.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace QV::DSP {
namespace {

LFOHelper lfoAt(bool sync, double value, double bpm = 120) {
    LFOHelper lfo;
    lfo.setSampleRate(48000);
    // Tempo and sync come before the value, so that a synced knob is fitted to the notes that this
    // tempo allows.
    lfo.setTempo(bpm);
    lfo.setSync(sync);
    lfo.setValue(value);
    return lfo;
}

/// The rate of a displayed note such as "1/8." at this tempo.
double noteRateHz(const std::string& text, double bpm) {
    // `std::stod` stops at the slash, and after it at a T. "1/8." is thus 4 * 1 / 8 * 1.5 = 0.75
    // beats, or 2.667 Hz at 120 BPM.
    const double factor = text.back() == 'T' ? 2.0 / 3 : text.back() == '.' ? 1.5 : 1;
    const double beats = 4 * std::stod(text) / std::stod(text.substr(text.find('/') + 1)) * factor;
    return bpm / 60 / beats;
}

double advanceBy(LFOHelper& lfo, int samples) {
    for (int sample = 0; sample < samples; ++sample)
        lfo.advance();
    return lfo.outputPhase();
}

TEST(RateKnob, RunsFreeFromATenthToTenHertz) {
    // The scale is exponential, 0.1 * 100^value, so 0.75 gives 3.162 Hz. The tempo of 77 must have
    // no influence here.
    const std::array<std::tuple<float, double, const char*>, 4> cases{
        {{0, 0.1, "0.10 Hz"}, {0.5, 1, "1.00 Hz"}, {0.75, 3.162278, "3.16 Hz"}, {1, 10, "10.00 Hz"}}};
    for (const auto& [value, rateHz, text] : cases) {
        const LFOHelper lfo = lfoAt(false, value, 77);
        EXPECT_NEAR(lfo.rateHz(), rateHz, 1e-6);
        EXPECT_NEAR(lfo.value(), value, 1e-9);
        EXPECT_EQ(lfo.formatNoteValue(value), text);
    }
}

TEST(RateKnob, StepsThroughTheNotesThatItDisplays) {
    double lastRateHz = 0;
    for (int step = 0; step < 22; ++step) {
        // The middle of each step, away from the edges where rounding could pick a neighbour.
        const float value = (static_cast<float>(step) + 0.5f) / 22;
        const LFOHelper lfo = lfoAt(true, value, 60);
        const std::string text = lfo.formatNoteValue(static_cast<float>(lfo.value()));
        EXPECT_NEAR(lfo.rateHz(), noteRateHz(text, 60), 1e-6) << text;
        // At 60 BPM the three slowest notes lie below a tenth of a hertz, and give way to "2/1".
        if (step < 4) {
            EXPECT_EQ(text, "2/1") << step;
        } else {
            EXPECT_GT(lfo.rateHz(), lastRateHz) << text;
        }
        lastRateHz = lfo.rateHz();
    }
    const LFOHelper lfo = lfoAt(true, 0);
    EXPECT_EQ(lfo.formatNoteValue(0), "4/1");
    EXPECT_EQ(lfo.formatNoteValue(0.5f), "1/4.");
    EXPECT_EQ(lfo.formatNoteValue(1), "1/32");
    EXPECT_EQ(lfo.formatNoteValue(-1), "Error!");
    EXPECT_EQ(lfo.formatNoteValue(NAN), "Error!");
}

TEST(RateKnob, StaysPutWithinItsRangeAndGivesWayOutsideIt) {
    // To the bit: a saved value must not move on its way through the core.
    for (const float value : {0.47f, 3.5f / 22, 4.5f / 22, 6.5f / 22, 7.5f / 22})
        EXPECT_EQ(static_cast<float>(lfoAt(true, value).value()), value) << value;

    // At 120 BPM "1/32", "1/16T" and "1/32." would run at 16, 12 and 10.67 Hz, all above 10 Hz.
    // The knob gives way by those three steps, to the upper edge of "1/16".
    const LFOHelper tooFast = lfoAt(true, 1);
    EXPECT_DOUBLE_EQ(tooFast.value(), 1 - 3.0 / 22);
    EXPECT_EQ(tooFast.formatNoteValue(static_cast<float>(tooFast.value())), "1/16");
    EXPECT_DOUBLE_EQ(tooFast.rateHz(), 8);

    // At 66 BPM the slowest note above 0.1 Hz is the third from the end.
    EXPECT_NEAR(lfoAt(true, 0.01, 66).value(), 2.0 / 22 + 1e-5, 1e-9);
}

TEST(RateKnob, KeepsTheRateAcrossTheSyncSwitchAndTheNoteAcrossTempos) {
    LFOHelper lfo = lfoAt(false, 0);
    lfo.setRateHz(1.9);
    lfo.setSync(true);
    // Switching sync on keeps 1.9 Hz and merely shows the nearest note. The next tempo moves the
    // rate to that note: 90 / 60 = 1.5 Hz.
    EXPECT_EQ(lfo.rateHz(), 1.9);
    EXPECT_EQ(lfo.formatNoteValue(static_cast<float>(lfo.value())), "1/4");

    lfo.setTempo(90);
    EXPECT_DOUBLE_EQ(lfo.rateHz(), 1.5);
    // A tempo of NaN or 0 is ignored, and the former one stays in force.
    lfo.setTempo(NAN);
    lfo.setTempo(0);
    EXPECT_DOUBLE_EQ(lfo.rateHz(), 1.5);

    // At one beat a second, a quarter of a beat is a quarter of the cycle, or 0.5 in phase. The
    // rate of 1 Hz is then the middle of the free knob.
    lfo.setBeatsPerSecond(1, 0.25f, true);
    EXPECT_NEAR(lfo.outputPhase(), 0.5, 1e-9);
    lfo.setSync(false);
    EXPECT_NEAR(lfo.value(), 0.5, 1e-6);
}

TEST(RateKnob, RunsAtTheNoteThatItShowsWhenATempoMovesItIntoRange) {
    LFOHelper lfo = lfoAt(true, 0.864, 60);
    EXPECT_EQ(lfo.formatNoteValue(static_cast<float>(lfo.value())), "1/32.");
    EXPECT_NEAR(lfo.rateHz(), 16.0 / 3, 1e-6);
    // "1/32." would now run at 121 / 60 / 0.1875 = 10.76 Hz, so the knob has to move down to
    // "1/16" at 8.07 Hz.
    lfo.setTempo(121);
    EXPECT_EQ(lfo.formatNoteValue(static_cast<float>(lfo.value())), "1/16");
    EXPECT_NEAR(lfo.rateHz(), 121.0 / 15, 1e-6);

    int disagreements = 0;
    for (const double fromBpm : {30, 60, 120, 200, 300}) {
        for (const double toBpm : {30, 45, 60, 66, 90, 121, 150, 200, 240, 300}) {
            for (int knob = 0; knob <= 1000; ++knob) {
                LFOHelper moved = lfoAt(true, knob / 1000.0, fromBpm);
                moved.setTempo(toBpm);
                const std::string text = moved.formatNoteValue(static_cast<float>(moved.value()));
                const bool agrees = std::abs(moved.rateHz() / noteRateHz(text, toBpm) - 1) < 1e-6;
                // Only the first three disagreements are described; the rest are just counted.
                if (!agrees && ++disagreements < 4)
                    ADD_FAILURE() << knob << " at " << fromBpm << " then " << toBpm << " BPM shows " << text << " at "
                                  << moved.rateHz() << " Hz";
            }
        }
    }
    EXPECT_EQ(disagreements, 0) << "of " << 5 * 10 * 1001;
}

TEST(RateKnob, MovesToTheNoteOfARateSetWhileSynced) {
    LFOHelper lfo = lfoAt(true, 0);
    lfo.setRateHz(2);
    EXPECT_EQ(lfo.rateHz(), 2);
    EXPECT_EQ(lfo.formatNoteValue(static_cast<float>(lfo.value())), "1/4") << "two beats a second";
}

TEST(LFO, IsASawtoothAtItsRate) {
    LFOHelper lfo = lfoAt(false, 0.5);
    EXPECT_NEAR(advanceBy(lfo, 12000), 0.5, 1e-6);
    // Half a second adds 1 to the phase: 0.5 becomes 1.5, which wraps to -0.5.
    EXPECT_NEAR(advanceBy(lfo, 24000), -0.5, 1e-6);
    lfo.setPhaseOffset(0.75);
    // The phase itself is back at 0.5; the offset makes it 1.25, which wraps to -0.75.
    EXPECT_NEAR(advanceBy(lfo, 24000), -0.75, 1e-6);
}

TEST(LFO, GlidesToTheSongPositionTheShortWayRound) {
    constexpr double quarterNote = 1 - 9.5 / 22;
    constexpr double perSample = 4.0 / 48000;
    LFOHelper lfo = lfoAt(true, quarterNote);
    lfo.setSmoothCorrection(true);
    // A song that is not playing leaves the phase alone: 9000 steps of 4 / 48000 lead from 0 to
    // 0.75.
    lfo.setSongPosition(7.75, false);
    EXPECT_NEAR(advanceBy(lfo, 9000), 0.75, 1e-9);

    // Beat 7.625 stands for a phase of 1.25, wrapped to -0.75. From 0.75 that is 0.5 up through
    // the wrap or 1.5 down, so the glide goes up, by 0.0002 a sample, and is done after 2500
    // samples.
    lfo.setSongPosition(7.625, true);
    EXPECT_NEAR(advanceBy(lfo, 100), 0.75 + 100 * (perSample + 0.0002), 1e-9);
    EXPECT_NEAR(advanceBy(lfo, 2900), -0.75 + 3000 * perSample, 1e-9);

    // The phase is at -0.5 and the target at -0.4999. The gap of 0.0001 is less than one glide
    // step and is closed at once, before any advance.
    lfo.setSongPosition(7.75005, true);
    EXPECT_NEAR(lfo.outputPhase(), -0.4999, 1e-9);
}

TEST(LFO, MovesInStepWithAnotherAsEachOnItsOwn) {
    // Different rates and offsets, and one of them gliding to the song position while the other wraps.
    LFOHelper first = lfoAt(true, 0.8);
    first.setSmoothCorrection(true);
    first.setSongPosition(3.3, true);
    LFOHelper second = lfoAt(false, 0.9);
    second.setPhaseOffset(0.3);
    // Copied after the last setting and before the first advance, so that both pairs start from
    // the same state.
    LFOHelper firstAlone = first;
    LFOHelper secondAlone = second;

    std::vector<Double2> inStep;
    LFOHelper::advance(first, second, 6000, [&](Double2 phases) { inStep.push_back(phases); });
    for (std::size_t step = 0; step < inStep.size(); ++step) {
        ASSERT_EQ(inStep[step][0], firstAlone.advance()) << step;
        ASSERT_EQ(inStep[step][1], secondAlone.advance()) << step;
    }
    EXPECT_EQ(first.outputPhase(), firstAlone.outputPhase());
    EXPECT_EQ(second.outputPhase(), secondAlone.outputPhase());
}

} // namespace
} // namespace QV::DSP
