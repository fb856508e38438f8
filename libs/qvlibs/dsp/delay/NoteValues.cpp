/*
 * Maps a parameter onto a row of notes, each twice as long as the one before, and gives their
 * times in milliseconds up to longestDelayMs.
 */
#include "dsp/delay/NoteValues.h"

#include <algorithm>
#include <cmath>

namespace QV::DSP {

namespace {

constexpr int quarterNote = 4;

double lengthFactorOf(TimeMode mode) {
    if (mode == TimeMode::Dotted) return 1.5;
    return mode == TimeMode::Triplet ? 2.0 / 3 : 1;
}

} // namespace

NoteValues::NoteValues(TimeMode mode, double bpm) : beatMs_(60000 / bpm * lengthFactorOf(mode)) {}

float NoteValues::centreOf(int note) {
    if (note == 0) return 0;
    return note == count - 1 ? 1 : (static_cast<float>(note) + 0.5f) / count;
}

float NoteValues::valueWithin(int note, float value) {
    // A note lowered to fit lands just below the upper edge of its range.
    return noteAt(value) == note ? value : static_cast<float>((note + 0.99999) / count);
}

double NoteValues::timeMs(int note) const {
    return std::min(unlimitedMs(note), longestDelayMs);
}

int NoteValues::fitting(int note) const {
    while (note > 0 && unlimitedMs(note) > longestDelayMs)
        --note;
    return note;
}

int NoteValues::nearest(double ms) const {
    int note = 0;
    while (note < count - 1 && timeMs(note) < ms)
        ++note;
    // With a beat of 500 ms, 400 ms stops at note 4 and stays there, being 150 ms from 250 but 100
    // from 500. A tie goes to the longer note.
    return note > 0 && ms - timeMs(note - 1) < timeMs(note) - ms ? note - 1 : note;
}

double NoteValues::unlimitedMs(int note) const {
    // With a beat of 500 ms, note 4 gives 500 ms, note 2 gives 125 and note 5 gives 1000.
    return std::ldexp(beatMs_, note - quarterNote);
}

} // namespace QV::DSP
