#pragma once

#include "dsp/cores/shifters/GrainVoice.h"

namespace QV::DSP {

/// Brings one voice's grains into step with another's once their pitches are equal, which keeps the stereo image.
///
/// Each of the follower's two grains first runs a stopgap that ends with its counterpart, and then starts with it.
class GrainAlignment {
public:
    void begin() {
        *this = {};
        gate_ = {true, true};
    }

    bool isRunning() const { return gate_[0] || gate_[1]; }

    /// Once per sample, before the leader's grains are renewed.
    void watch(const GrainVoice& leader, const GrainVoice& follower) {
        const int length = leader.grain(0).length();
        if (length == follower.grain(0).length() || length == follower.grain(1).length()) paired_ = true;
    }

    /// Starts the follower's grain `index`, which has ended.
    void renew(std::size_t index, const GrainVoice& leader, GrainVoice& follower, const GrainTiming& timing) {
        const std::size_t other = 1 - index;
        if (!paired_) {
            follower.startAfter(index, follower.grain(other), timing);
        } else if (!gate_[index] || step_[other]) {
            const GrainVoice& model = gate_[other] || step_[other] ? leader : follower;
            follower.startAfter(index, model.grain(other), timing);
        } else if (step_[index]) {
            follower.startAfter(index, leader.grain(other), timing);
            gate_[index] = step_[index] = false;
        } else {
            follower.startWithin(index, leader.grain(index));
            step_[index] = true;
        }
    }

private:
    bool paired_ = false;
    std::array<bool, 2> gate_{}; ///< the grain is not in step yet
    std::array<bool, 2> step_{}; ///< it is running its stopgap
};

} // namespace QV::DSP
