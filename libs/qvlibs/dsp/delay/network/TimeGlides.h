#pragma once

#include "dsp/blocks/OnePoleGlide.h"

#include <array>
#include <cmath>

namespace QV::DSP {

/// What the three delays of a group are derived from.
struct GroupTimes {
    double timeMs = 0;
    double offset = 0;    ///< Moves the first echo by up to 125 ms either way; neutral at 0.5.
    double asymmetry = 0; ///< Trades up to a third of the time between the two loop lines.
    double spread = 0;
    double firstCompensatedMs = 0; ///< The time less the latency of the shifter before the first loop line.
    double secondCompensatedMs = 0;
};

/// Carries a group's times smoothly to new values, for voices that bend the pitch on the way.
class TimeGlides {
public:
    /// A glide covers all but 1/200 of its distance in 150 ms, or in a second when it is slow.
    void prepare(double sampleRate, bool slow) {
        const double seconds = slow ? 1 : 0.15;
        for (OnePoleGlide<double>& glide : glides_)
            glide.setResponse(std::pow(0.005, 1 / (seconds * sampleRate)), slow ? 5e-5 : 1e-4);
    }

    void setTargets(const GroupTimes& targets) {
        for (std::size_t i = 0; i < fields.size(); ++i)
            glides_[i].setTarget(targets.*fields[i]);
    }

    void settle() {
        for (OnePoleGlide<double>& glide : glides_)
            glide.settle();
    }

    /// One sample; answers whether any value has changed.
    bool step() {
        bool changed = false;
        for (OnePoleGlide<double>& glide : glides_) {
            changed |= glide.isMoving();
            glide.step();
        }
        return changed;
    }

    GroupTimes values() const {
        GroupTimes values;
        for (std::size_t i = 0; i < fields.size(); ++i)
            values.*fields[i] = glides_[i].value();
        return values;
    }

private:
    static constexpr std::array fields{&GroupTimes::timeMs,
                                       &GroupTimes::offset,
                                       &GroupTimes::asymmetry,
                                       &GroupTimes::spread,
                                       &GroupTimes::firstCompensatedMs,
                                       &GroupTimes::secondCompensatedMs};

    std::array<OnePoleGlide<double>, fields.size()> glides_;
};

} // namespace QV::DSP
