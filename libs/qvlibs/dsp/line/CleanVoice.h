#pragma once

#include "dsp/StereoFrame.h"
#include "dsp/blocks/CountedRamp.h"
#include "dsp/line/LineModulation.h"
#include "dsp/line/SampleRing.h"

namespace QV::DSP {

/// A digital delay: one cell per sample, read a whole number of cells behind. A new delay is reached by a cross-fade,
/// so the pitch never bends. Echoes come two samples late, which leaves room for the interpolation.
class CleanVoice {
public:
    CleanVoice(StereoRing& ring, const LineModulation& modulation) : ring_(ring), modulation_(modulation) {}

    void prepare(double sampleRate, int longestDelay);
    /// How long a ring this voice needs.
    static int cellsFor(double sampleRate, int longestDelay);
    /// Restarts the ring, and starts from silence at the newest delay.
    void reset();
    /// Waits for the end of a cross-fade that is under way.
    void setDelay(StereoDelay delay);
    /// At 1 the delay swings by 8 ms either way.
    void setModulationDepth(float depth);
    /// The cross-fade's length until the next change of delay sets its own.
    void setShortCrossfade(bool on);

    void write(StereoFrame input) {
        ring_.left[writeIndex_] = input.left;
        ring_.right[writeIndex_] = input.right;
        ring_.left.prefetchForWrite(writeIndex_ + SampleRing::lookAheadCells);
        ring_.right.prefetchForWrite(writeIndex_ + SampleRing::lookAheadCells);
    }

    /// `quadrature` moves the right side's modulation from in phase (0) to a quarter period ahead (1).
    StereoFrame read(float quadrature) {
        const StereoFrame output = steady_ ? readCells(now_) : readMoving(quadrature);
        if (++writeIndex_ == size_) {
            writeIndex_ = 0;
            lapped_ = true;
        }
        return output;
    }

private:
    static constexpr int headroomSamples = 2;

    struct Distances {
        int left = 0;
        int right = 0;
    };

    int wrap(int cell) const { return cell < 0 ? cell + size_ : cell; }

    StereoFrame readCells(Distances distances) const {
        const int newest = writeIndex_ - headroomSamples;
        const int left = wrap(newest - distances.left);
        const int right = wrap(newest - distances.right);
        ring_.left.prefetch(left + SampleRing::lookAheadCells);
        ring_.right.prefetch(right + SampleRing::lookAheadCells);
        return {ring_.left[left], ring_.right[right]};
    }

    StereoFrame readMoving(float quadrature);
    StereoFrame readModulated(Distances distances, float quadrature) const;
    void aimAtTarget();
    void startCrossfade();
    /// To be called after anything that may change whether the delay is steady.
    void noteSteadiness() { steady_ = swingSamples_ == 0 && !changePending_ && !crossfade_.isActive(); }

    StereoRing& ring_;
    const LineModulation& modulation_;
    int writeIndex_ = 0;
    int size_ = 0;
    Distances now_;
    Distances next_;
    float swingSamples_ = 0;
    bool changePending_ = false;
    bool steady_ = true;               ///< Neither swinging, nor changing its delay, nor fading to a new one.
    CountedRamp<double> crossfade_{1}; ///< The share of `now_`.
    bool lapped_ = false;              ///< Every cell has been written since the restart.
    StereoDelay target_;
    int longestDelay_ = 0;
    double sampleRate_ = 0;
    float depth_ = 0;
};

} // namespace QV::DSP
