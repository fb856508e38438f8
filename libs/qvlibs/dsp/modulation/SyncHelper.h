#pragma once

#include "dsp/effect/TimeInfoListener.h"

#include <string>

namespace QV::DSP {

/// Turns a rate knob (0..1) into hertz, and back. Free, the knob spans 0.1 to 10 Hz exponentially; synced, it steps
/// through the notes "4/1" to "1/32" at the host's tempo. Never allocates.
class SyncHelper : public TimeInfoListener {
public:
    int getTimeInfoFlags() const override { return tempoFlag | songPositionFlag; }

    /// Synced, the note stays and the rate follows. A tempo that is not positive and finite is ignored.
    void setTempo(double bpm) override;
    void setBeatsPerSecond(float beatsPerSecond, float quarterNotes, bool playing);

    /// Keeps the rate, as far as the range allows, and moves the knob to match.
    virtual void setSync(bool on);
    bool isSync() const { return syncOn_; }

    void setValue(double value);

    /// Where the knob stands. Synced, it rests on the nearest note whose rate lies within 0.1 to 10 Hz.
    double value() const { return syncOn_ ? 1 - syncPosition_ : freePosition_; }

    void setRateHz(double rateHz);
    double rateHz() const { return rateHz_; }

    void setSampleRate(double sampleRate);

    /// The text for a knob value in the present mode, such as "1/8." or "1.00 Hz".
    std::string formatNoteValue(float value) const;

protected:
    double sampleRate() const { return sampleRate_; }
    double beatsPerSecond() const { return beatsPerSecond_; }

    /// Called after anything that may have changed the rate, the tempo or the sample rate.
    virtual void rateChanged() {}

private:
    double noteRate(int note) const;
    int nearestNote(double rateHz) const;
    void followTempo(double beatsPerSecond);
    void snapPosition();
    void keepPosition(double hint);
    int walkIntoRange(double position);

    double sampleRate_ = 1;
    double rateHz_ = 1;
    double beatsPerSecond_ = 2;
    bool syncOn_ = false;
    double syncPosition_ = 0; ///< runs against the knob: 0 is the fastest note
    double freePosition_ = 0;
};

} // namespace QV::DSP
