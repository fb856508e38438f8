#include "dsp/modulation/SyncHelper.h"

#include "dsp/Values.h"

#include <array>
#include <charconv>
#include <string_view>

namespace QV::DSP {
namespace {

constexpr double minHz = 0.1f;
constexpr double maxHz = 10;

struct Note {
    std::string_view text;
    double cyclesPerBeat;
};

constexpr double straight(double notesPerBar) {
    return notesPerBar / 4;
}

constexpr double triplet(double notesPerBar) {
    return straight(notesPerBar) * 1.5;
}

constexpr double dotted(double notesPerBar) {
    return straight(notesPerBar) * (2.0f / 3);
}

/// From short to long.
constexpr std::array<Note, 39> notes{{
    {"1/512", straight(512)}, {"1/256T", triplet(256)},   {"1/512.", dotted(512)},  {"1/256", straight(256)},
    {"1/128T", triplet(128)}, {"1/256.", dotted(256)},    {"1/128", straight(128)}, {"1/64T", triplet(64)},
    {"1/128.", dotted(128)},  {"1/64", straight(64)},     {"1/32T", triplet(32)},   {"1/64.", dotted(64)},
    {"1/32", straight(32)},   {"1/16T", triplet(16)},     {"1/32.", dotted(32)},    {"1/16", straight(16)},
    {"1/8T", triplet(8)},     {"1/16.", dotted(16)},      {"1/8", straight(8)},     {"1/4T", triplet(4)},
    {"1/8.", dotted(8)},      {"1/4", straight(4)},       {"1/2T", triplet(2)},     {"1/4.", dotted(4)},
    {"1/2", straight(2)},     {"1/1T", triplet(1)},       {"1/2.", dotted(2)},      {"1/1", straight(1)},
    {"2/1T", triplet(0.5)},   {"1/1.", dotted(1)},        {"2/1", straight(0.5)},   {"4/1T", triplet(0.25)},
    {"2/1.", dotted(0.5)},    {"4/1", straight(0.25)},    {"8/1T", triplet(0.125)}, {"4/1.", dotted(0.25)},
    {"8/1", straight(0.125)}, {"16/1T", triplet(0.0625)}, {"8/1.", dotted(0.125)},
}};

// The part of the table that the knob reaches.
constexpr int firstNote = 12;
constexpr int lastNote = 33;
static_assert(notes[firstNote].text == "1/32" && notes[lastNote].text == "4/1");
constexpr int noteSteps = lastNote - firstNote + 1;
constexpr double noteStep = 1.0 / noteSteps;

int noteAt(double position) {
    return std::min(firstNote + static_cast<int>(noteSteps * position), lastNote);
}

double startOf(int note) {
    return (note - firstNote) * noteStep;
}

double middleOf(int note) {
    return (note - firstNote + 0.5) * noteStep;
}

double freeRate(double value) {
    return minHz * std::pow(maxHz / minHz, value);
}

double freeValue(double rateHz) {
    return std::log(rateHz / minHz) / std::log(maxHz / minHz);
}

} // namespace

void SyncHelper::setTempo(double bpm) {
    if (isUsableTempo(bpm)) followTempo(bpm * (1.0 / 60));
}

void SyncHelper::setBeatsPerSecond(float beatsPerSecond, float quarterNotes, bool playing) {
    if (isUsableTempo(beatsPerSecond) && beatsPerSecond != beatsPerSecond_) followTempo(beatsPerSecond);
    setSongPosition(quarterNotes, playing);
}

void SyncHelper::followTempo(double beatsPerSecond) {
    beatsPerSecond_ = beatsPerSecond;
    if (syncOn_) setValue(value());
}

void SyncHelper::setSync(bool on) {
    if (on == syncOn_) return;
    syncOn_ = on;
    rateHz_ = std::clamp(rateHz_, minHz, maxHz);
    snapPosition();
    rateChanged();
}

void SyncHelper::setValue(double value) {
    if (!std::isfinite(value)) return;
    value = std::clamp(value, 0.0, 1.0);
    if (syncOn_) {
        rateHz_ = noteRate(noteAt(1 - value));
        // In double precision, so that the knob reads back as the value that it was given.
        keepPosition(1 - value);
    } else {
        rateHz_ = freeRate(value);
        snapPosition();
    }
    rateChanged();
}

void SyncHelper::setRateHz(double rateHz) {
    if (!std::isfinite(rateHz)) return;
    rateHz_ = std::clamp(rateHz, minHz, maxHz);
    if (syncOn_)
        keepPosition(0);
    else
        snapPosition();
    rateChanged();
}

void SyncHelper::setSampleRate(double sampleRate) {
    if (sampleRate == sampleRate_) return;
    sampleRate_ = sampleRate;
    snapPosition();
    rateChanged();
}

double SyncHelper::noteRate(int note) const {
    return beatsPerSecond_ * notes[note].cyclesPerBeat;
}

/// Nearest in hertz; a tie goes to the slower note.
int SyncHelper::nearestNote(double rateHz) const {
    int note = firstNote;
    while (note < lastNote && noteRate(note) > rateHz)
        ++note;
    return note > firstNote && rateHz - noteRate(note) > noteRate(note - 1) - rateHz ? note - 1 : note;
}

/// Puts the knob where the rate is: synced, on the middle of its note's step or on an end stop.
void SyncHelper::snapPosition() {
    if (!syncOn_) {
        freePosition_ = std::clamp(freeValue(rateHz_), 0.0, 1.0);
        return;
    }
    const int note = nearestNote(rateHz_);
    walkIntoRange(note == firstNote ? 0 : note == lastNote ? 1 : middleOf(note));
}

/// Leaves a synced knob at `hint` for as long as that selects the right note, so that it does not jump under the hand.
/// A knob that has to give way stops at the near edge of the first note in range.
void SyncHelper::keepPosition(double hint) {
    constexpr double margin = 1e-5f;
    const int note = nearestNote(rateHz_);
    const double end = startOf(note) + noteStep;
    const bool hintFits = hint >= startOf(note) && (hint < end || note == lastNote);

    const int direction = walkIntoRange(hintFits ? hint : middleOf(note));
    if (direction > 0) syncPosition_ = startOf(noteAt(syncPosition_));
    if (direction < 0) syncPosition_ = startOf(noteAt(syncPosition_) + 1) - margin;
}

/// Steps from `position` to a note whose rate is in range; at an extreme tempo there is none, and the end stop has to
/// do. A knob that moves takes the rate of the note that it then shows. Answers the sign of the move.
int SyncHelper::walkIntoRange(double position) {
    int direction = 0;
    for (int step = 0; step <= noteSteps; ++step) {
        const double rateHz = noteRate(noteAt(position));
        if (rateHz >= minHz && rateHz <= maxHz) break;
        direction = rateHz < minHz ? -1 : 1;
        position = std::clamp(position + direction * noteStep, 0.0, 1.0);
    }
    syncPosition_ = position;
    if (direction != 0) rateHz_ = noteRate(noteAt(position));
    return direction;
}

std::string SyncHelper::formatNoteValue(float value) const {
    constexpr std::string_view errorText = "Error!";
    if (syncOn_) {
        // In single precision a step's edge depends on the size of the sum, and the displayed notes count from 1.
        const float position = 1 - value;
        const float number = position == 1 ? lastNote + 1 : noteSteps * position + (firstNote + 1);
        const bool known = number >= 1 && number < notes.size() + 1;
        return std::string(known ? notes[static_cast<std::size_t>(number) - 1].text : errorText);
    }

    // Not printf: the host may have set a locale with a decimal comma.
    std::array<char, 12> digits{};
    const auto [end, error] = std::to_chars(digits.begin(), digits.end(), freeRate(value), std::chars_format::fixed, 2);
    return error == std::errc() ? std::string(digits.begin(), end) + " Hz" : std::string(errorText);
}

} // namespace QV::DSP
