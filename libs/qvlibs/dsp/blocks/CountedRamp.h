#pragma once

#include <algorithm>
#include <cmath>

namespace QV::DSP {

/// A straight line to a target in a fixed number of samples; it ends early once it is within `epsilon`.
template <typename T>
class CountedRamp {
public:
    explicit CountedRamp(T value = 0) : value_(value), target_(value) {}

    /// Holds from the next target on.
    void setLengthMs(double sampleRate, double ms, T epsilon) {
        length_ = std::max(1, static_cast<int>(std::lround(sampleRate * ms * 0.001)));
        epsilon_ = epsilon;
    }

    /// Restarts from the present value, with the full length.
    void setTarget(T target) {
        target_ = target;
        if (value_ == target) return;
        stepsLeft_ = length_;
        step_ = (target - value_) / static_cast<T>(length_);
        active_ = true;
    }

    void jumpTo(T value) {
        value_ = target_ = value;
        active_ = false;
    }

    void settle() { jumpTo(target_); }

    /// True on the one step that finishes the ramp.
    bool step() {
        if (!active_) return false;
        if (std::abs(target_ - value_) > epsilon_ && --stepsLeft_ > 0) {
            value_ += step_;
            return false;
        }
        settle();
        return true;
    }

    T value() const { return value_; }
    T target() const { return target_; }
    bool isActive() const { return active_; }

private:
    T value_;
    T target_;
    T step_ = 0;
    T epsilon_ = 0;
    int stepsLeft_ = 0;
    int length_ = 1;
    bool active_ = false;
};

} // namespace QV::DSP
