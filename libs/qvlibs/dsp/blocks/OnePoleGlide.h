#pragma once

#include <cmath>

namespace QV::DSP {

/// A value that approaches its target exponentially and snaps to it once it is within `epsilon`.
template <typename T>
class OnePoleGlide {
public:
    explicit OnePoleGlide(T value = 0) : value_(value), target_(value) {}

    /// `coefficient` is the share of the distance that is left after one step.
    void setResponse(T coefficient, T epsilon) {
        coefficient_ = coefficient;
        epsilon_ = epsilon;
    }

    /// Covers 95 % of the distance in the given time, and snaps within a thousandth.
    void setSettlingTime(double seconds, double sampleRate) {
        setResponse(static_cast<T>(std::pow(0.05, 1 / (seconds * sampleRate))), static_cast<T>(0.001));
    }

    void setTarget(T target) {
        target_ = target;
        moving_ |= value_ != target;
    }

    void jumpTo(T value) {
        value_ = target_ = value;
        moving_ = false;
    }

    void settle() { jumpTo(target_); }

    /// True on the one step that settles the glide.
    bool step() {
        if (!moving_) return false;
        if (std::abs(target_ - value_) > epsilon_) {
            value_ = (1 - coefficient_) * target_ + coefficient_ * value_;
            return false;
        }
        settle();
        return true;
    }

    T value() const { return value_; }
    T target() const { return target_; }
    bool isMoving() const { return moving_; }

private:
    T coefficient_ = 0;
    T value_;
    T target_;
    T epsilon_ = 0;
    bool moving_ = false;
};

} // namespace QV::DSP
