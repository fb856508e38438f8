#pragma once

#include <cmath>

namespace QV::DSP {

/// Peak follower with 0.1 ms attack and 150 ms release.
class LevelMeter {
public:
    static constexpr double silenceDb = -100;

    void prepare(double sampleRate) {
        attack_ = std::exp(-1 / (attackSeconds * sampleRate));
        release_ = std::exp(-1 / (releaseSeconds * sampleRate));
    }

    void follow(float sample) {
        const double magnitude = std::abs(sample);
        level_ = (magnitude > level_ ? attack_ : release_) * (level_ - magnitude) + magnitude;
    }

    double readDb() const { return level_ != 0 ? 20 * std::log10(level_) : silenceDb; }

private:
    static constexpr double attackSeconds = 0.0001;
    static constexpr double releaseSeconds = 0.15;

    double level_ = 0;
    double attack_ = 0;
    double release_ = 0;
};

} // namespace QV::DSP
