#pragma once

#include <algorithm>

namespace QV::DSP {

/// The whole number of control blocks nearest to a duration, at least one.
inline int controlBlocksIn(float seconds, float sampleRate, int blockSize) {
    return std::max(1, static_cast<int>(sampleRate * seconds / static_cast<float>(blockSize) + 0.5f));
}

enum class RampState {
    Idle,
    Requested, ///< Starts at the next control tick.
    Started,   ///< Started at the last control tick.
    Ramping,
    Landed, ///< Reached its target, or found nothing to do, at the last control tick.
};

/// The timing that both kinds of parameter ramp share: a ramp starts at the control tick after a request, and lands
/// a fixed number of control blocks later.
class RampClock {
public:
    void prepare(float sampleRate, int blockSize, float seconds) {
        length_ = controlBlocksIn(seconds, sampleRate, blockSize);
        sampleScale_ = 1.0f / static_cast<float>(blockSize * length_);
    }

    void requestStart() {
        startRequested_ = true;
        state_ = RampState::Requested;
    }

    RampState state() const { return state_; }
    bool hasLanded() const { return state_ == RampState::Landed; }
    bool isRamping() const { return ramping_; }
    bool isStartRequested() const { return startRequested_; }

protected:
    /// The share of a ramp that one sample covers.
    float sampleScale() const { return sampleScale_; }

    /// Forgets any ramp and request, but not the length.
    void stop() {
        startRequested_ = ramping_ = false;
        remaining_ = 0;
        state_ = RampState::Idle;
    }

    bool takeStartRequest() {
        const bool requested = startRequested_;
        startRequested_ = false;
        return requested;
    }

    void begin(bool moves) {
        ramping_ = moves;
        remaining_ = moves ? length_ : 0;
        state_ = moves ? RampState::Started : RampState::Landed;
    }

    /// Counts one control block; true when the ramp lands with it.
    bool countBlock() {
        if (!ramping_) {
            state_ = RampState::Idle;
            return false;
        }
        ramping_ = --remaining_ > 0;
        state_ = ramping_ ? RampState::Ramping : RampState::Landed;
        return !ramping_;
    }

private:
    bool startRequested_ = false;
    bool ramping_ = false;
    int remaining_ = 0;
    int length_ = 1;
    float sampleScale_ = 0;
    RampState state_ = RampState::Idle;
};

} // namespace QV::DSP
