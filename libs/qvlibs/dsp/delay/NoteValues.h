#pragma once

#include "dsp/delay/DelayModes.h"

namespace QV::DSP {

inline constexpr double longestDelayMs = 4000;
/// The top of the time parameter in free mode.
inline constexpr float longestFreeDelayMs = 2000;

/// The eight note lengths that a synced delay time chooses from, at one tempo. Note 0 is a sixty-fourth, and each
/// further one is twice as long.
class NoteValues {
public:
    static constexpr int count = 8;

    /// `mode` is straight, dotted or triplet.
    NoteValues(TimeMode mode, double bpm);

    static int noteAt(float value) { return stepOf(value, count); }
    /// The parameter value that stands for a note: the ends of the range for the outer notes.
    static float centreOf(int note);
    /// `value` if it selects the note, else the highest value that does.
    static float valueWithin(int note, float value);

    /// At most `longestDelayMs`.
    double timeMs(int note) const;
    /// The note, or else the longest one that the lines can hold.
    int fitting(int note) const;
    /// Of two notes equally near, the longer.
    int nearest(double ms) const;

private:
    double unlimitedMs(int note) const;

    double beatMs_;
};

} // namespace QV::DSP
