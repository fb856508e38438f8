#include "dsp/cores/filter/FilterSweep.h"

#include "dsp/HotPath.h"

#include <algorithm>

namespace QV::DSP {
namespace {

constexpr float concertNote = 69;
constexpr float concertHz = 440;

} // namespace

void FilterSweep::prepare(float sampleRate) {
    dropPlan();
    radiansPerHz_ = std::numbers::pi_v<float> / sampleRate;
    lfos_.left.setSampleRate(sampleRate);
    lfos_.right.setSampleRate(sampleRate);
}

void FilterSweep::setNotes(float baseNote, float sweepSemitones) {
    dropPlan();
    baseNote_ = baseNote;
    sweepSemitones_ = sweepSemitones;
}

FilterSweep::Lfos& FilterSweep::changeLfos() {
    dropPlan();
    return lfos_;
}

void FilterSweep::dropPlan() {
    for (; used_ > 0; --used_) {
        lfos_.left.advance();
        lfos_.right.advance();
    }
    planned_ = 0;
}

VANTREL_HOT_PATH void FilterSweep::planAhead() {
    if (planned_ > 0)
        lfos_ = lfosAhead_;
    else
        lfosAhead_ = lfos_;

    // Plans grow only while they hold, so that little is wasted under a moving knob.
    planned_ = std::clamp(2 * planned_, shortestPlan, longestPlan);
    used_ = 0;
    for (std::size_t frame = 0; frame < planned_; ++frame) {
        phases_[2 * frame] = static_cast<float>(lfosAhead_.left.advance());
        phases_[2 * frame + 1] = static_cast<float>(lfosAhead_.right.advance());
    }

    const auto inFours = [this](const auto& from, auto stage) {
        for (std::size_t first = 0; first < 2 * planned_; first += 4)
            store(&warps_[first], stage(load<Float4>(&from[first])));
    };
    inFours(phases_, [this](Float4 phases) {
        return (sweepSemitones_ * (1 - 2 * magnitudeOf(phases)) + baseNote_ - concertNote) * (1.0f / 12);
    });
    inFours(warps_, [](Float4 octaves) { return concertHz * powerOfTwo(octaves); });
    inFours(warps_, [this](Float4 hz) { return StateVariableFilter4::tangent(hz * radiansPerHz_); });
}

} // namespace QV::DSP
