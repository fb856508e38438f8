#pragma once

#include "ab/clock/Transport.h"

namespace QV::AB {

class EventQueue;
class InterfaceBase;

/// Follows the host's time from block to block, smoothing over its jitter, and turns it into events.
class SyncedClock final : public Transport {
public:
    SyncedClock(const InterfaceBase& owner, float tempo) : Transport(tempo), owner_(owner) {}

    void update(const TransportInfo& host, std::uint32_t frames, bool framesAreInternal);

    /// Adds the block's tempo, song-position and MIDI-clock events. While the transport stands there are none, and
    /// changes are kept until it starts.
    void buildTransportEvents(EventQueue& events, std::uint32_t eventMask);

private:
    void advance(const MusicalPosition& hostPosition, std::uint32_t frames);
    void jumpTo(const MusicalPosition& position);
    bool crossesLoopEnd() const;
    void addSongPosition(EventQueue& events) const;
    void addMidiClocks(EventQueue& events) const;

    const InterfaceBase& owner_;
    MusicalPosition nextPosition_;
    bool tempoChanged_ = false;    ///< or the time signature
    bool positionChanged_ = false; ///< by a jump, a start or a stop
};

} // namespace QV::AB
