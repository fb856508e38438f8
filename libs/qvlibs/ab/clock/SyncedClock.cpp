/*
 * Follows the host's transport block by block and turns it into tempo, song position and clock
 * events placed on frames. `update` works out where the block starts and ends and where the next
 * one should start. `buildTransportEvents` then reads that span, so it has to come after `update`.
 * Changes are collected in flags that last until events are built from them, so a change noted
 * while the host is stopped is not lost.
 */
#include "ab/clock/SyncedClock.h"

#include "ab/instrument/InterfaceBase.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace QV::AB {
namespace {

constexpr std::int64_t ticksPerSixteenth = MusicalPosition::ticksPerBeat / 4;
constexpr std::int64_t ticksPerMidiClock = MusicalPosition::ticksPerBeat / 24;
constexpr double secondsPerMinute = 60;

/// A host that is less than this far from where it was expected has not jumped.
constexpr std::int64_t jitterTicks = 10100;

/// A stretch of a block in which time runs straight.
struct Stretch {
    std::int64_t startTicks;
    std::int64_t endTicks;
    std::int64_t firstFrame;
    std::int64_t frames;

    std::int64_t framesUntil(std::int64_t ticks) const {
        // An empty stretch has no slope to divide by. Otherwise the frame follows in proportion:
        // in 480 frames over 1000 ticks, tick 250 lies at frame 120.
        if (endTicks <= startTicks) return 0;
        const double framesPerTick = static_cast<double>(frames) / static_cast<double>(endTicks - startTicks);
        return std::min<std::int64_t>(std::llround(static_cast<double>(ticks - startTicks) * framesPerTick), frames);
    }

    Event eventAt(std::int64_t ticks, std::uint8_t status) const {
        // MIDI's song position counts sixteenths in two 7-bit halves, the low one first: sixteenth
        // 200 is sent as 72 and 1. What is left within the sixteenth goes into `ticks`; callers
        // pass no negative ticks.
        const std::int64_t sixteenths = ticks / ticksPerSixteenth;
        return {static_cast<std::int32_t>(firstFrame + framesUntil(ticks)),
                MidiMessage{.status = status,
                            .data1 = static_cast<std::uint8_t>(sixteenths & MidiMessage::dataMask),
                            .data2 = static_cast<std::uint8_t>(sixteenths >> 7 & MidiMessage::dataMask),
                            .ticks = static_cast<std::uint32_t>(ticks % ticksPerSixteenth)}};
    }
};

std::int64_t roundUp(std::int64_t ticks, std::int64_t grid) {
    // Right for negative ticks too, since integer division already rounds them up: with a grid of
    // 4, 9 becomes 12 and -5 becomes -4.
    return (ticks / grid + (ticks % grid > 0)) * grid;
}

} // namespace

void SyncedClock::update(const TransportInfo& host, std::uint32_t frames, bool framesAreInternal) {
    tempoChanged_ |= std::exchange(tempo_, host.tempo) != host.tempo;
    if (host.has(TransportInfo::signatureValid)) {
        tempoChanged_ |= std::exchange(numerator_, host.numerator) != host.numerator;
        tempoChanged_ |= std::exchange(denominator_, host.denominator) != host.denominator;
    }
    if (host.has(TransportInfo::loopValid)) {
        loopStart_ = host.loopStart;
        loopEnd_ = host.loopEnd;
        looping_ = host.has(TransportInfo::loopActive);
    }
    if (host.has(TransportInfo::barStartValid)) barStart_ = host.barStart;

    if (host.has(TransportInfo::playing)) {
        advance(host.position, framesAreInternal ? frames : owner_.internalFramesFor(frames));
    } else {
        // Stopping counts as a change of position, so that the next start announces where it
        // begins.
        positionChanged_ |= std::exchange(valid_, false);
        jumpTo(host.position);
    }
}

void SyncedClock::advance(const MusicalPosition& hostPosition, std::uint32_t frames) {
    frames_ = frames;
    if (valid_ && std::abs(hostPosition.totalTicks() - nextPosition_.totalTicks()) < jitterTicks) {
        // Continuing from the expected place joins the blocks without a gap or overlap, so that a
        // jittery host neither repeats nor skips a clock.
        position_ = nextPosition_;
    } else {
        positionChanged_ |= !std::exchange(valid_, true);
        jumpTo(hostPosition);
    }

    // Measured from the host's position, so that smoothing never accumulates a drift.
    const double beats = static_cast<double>(tempo_) * frames / (owner_.internalRate() * secondsPerMinute);
    endPosition_.setFromBeats(hostPosition.value + beats);

    nextPosition_ = endPosition_;
    if (crossesLoopEnd()) {
        const std::int64_t overshoot = endPosition_.totalTicks() - loopEnd_.totalTicks();
        const std::int64_t loopTicks = loopEnd_.totalTicks() - loopStart_.totalTicks();
        // Keeps the result in 1 to `loopTicks` past the loop's start, so a whole number of rounds
        // ends on the loop's end, not its start. In a loop of 100 ticks an overshoot of 100 stays
        // 100, and 101 becomes 1.
        nextPosition_ = MusicalPosition::fromTicks(loopStart_.totalTicks() + (overshoot - 1) % loopTicks + 1);
    }
}

void SyncedClock::jumpTo(const MusicalPosition& position) {
    positionChanged_ |= std::exchange(position_, position) != position;
}

bool SyncedClock::crossesLoopEnd() const {
    // A block that ends exactly on the loop's end does not cross it.
    return looping_ && loopStart_ <= position_ && position_ < loopEnd_ && loopEnd_ < endPosition_;
}

void SyncedClock::buildTransportEvents(EventQueue& events, std::uint32_t eventMask) {
    if (!valid_) return;
    // The exchange stands first so that the flag is cleared even when the mask does not ask for
    // tempo.
    if (std::exchange(tempoChanged_, false) && (eventMask & EventMask::tempo))
        events.addEvent({0, TempoChange{tempo_, numerator_, denominator_}});
    if (std::exchange(positionChanged_, false)) addSongPosition(events);
    addMidiClocks(events);
}

void SyncedClock::addSongPosition(EventQueue& events) const {
    Stretch block{position_.totalTicks(), endPosition_.totalTicks(), 0, frames_};
    std::int64_t sixteenth = roundUp(block.startTicks, ticksPerSixteenth);
    std::int64_t playedUntil = block.endTicks;

    // The loop's end is never played: from there on the pointer has to name the place after the wrap, as the clocks do.
    if (crossesLoopEnd() && sixteenth >= loopEnd_.totalTicks()) {
        const std::int64_t wrapAt = loopEnd_.totalTicks();
        const std::int64_t used = block.framesUntil(wrapAt);
        const std::int64_t loopStart = loopStart_.totalTicks();
        block = {loopStart, loopStart + block.endTicks - wrapAt, used, block.frames - used};
        sixteenth = roundUp(loopStart, ticksPerSixteenth);
        // In a short loop the part after the wrap may itself run past the loop's end, so it is cut
        // there.
        playedUntil = std::min(block.endTicks, wrapAt);
    }
    if (sixteenth >= 0 && sixteenth < playedUntil) events.addEvent(block.eventAt(sixteenth, MidiMessage::songPosition));
}

void SyncedClock::addMidiClocks(EventQueue& events) const {
    // Without a wrap this is the block's end, and the loop below returns after its first pass.
    const std::int64_t wrapAt = (crossesLoopEnd() ? loopEnd_ : endPosition_).totalTicks();
    Stretch rest{position_.totalTicks(), endPosition_.totalTicks(), 0, frames_};

    // An absurd tempo or loop must not hold up the audio thread: a block gets about one clock or wrap per frame.
    for (std::int64_t budget = std::int64_t{frames_} + 2; budget > 0; --budget) {
        const std::int64_t stop = std::min(rest.endTicks, wrapAt);
        // Before tick 0 no clocks are sent.
        std::int64_t clock = roundUp(std::max<std::int64_t>(rest.startTicks, 0), ticksPerMidiClock);
        // A clock exactly on `stop` is left to the next pass or block, so that it is not sent
        // twice.
        for (; clock < stop && budget > 0; clock += ticksPerMidiClock, --budget)
            events.addEvent(rest.eventAt(clock, MidiMessage::clock));
        if (rest.endTicks <= wrapAt) return;

        const std::int64_t used = rest.framesUntil(wrapAt);
        const std::int64_t loopStart = loopStart_.totalTicks();
        // What lies past the wrap is laid out again from the loop's start. With a loop of 0 to
        // 100, a block from 90 to 130 over 40 frames uses 10 of them, and goes on with ticks 0 to
        // 30 from frame 10.
        rest = {loopStart, loopStart + rest.endTicks - wrapAt, rest.firstFrame + used, rest.frames - used};
    }
}

} // namespace QV::AB
