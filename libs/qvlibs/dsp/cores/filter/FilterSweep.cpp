#include "dsp/cores/filter/FilterSweep.h"

#include "dsp/HotPath.h"
#include "dsp/Values.h"

#include <algorithm>
#include <cstring>

namespace QV::DSP {
namespace {

constexpr float concertNote = 69;
constexpr float concertHz = 440;

using Float2 = float __attribute__((vector_size(8)));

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

void FilterSweep::setDamping(float damping) {
    dropPlan();
    damping_ = damping;
}

void FilterSweep::setTempo(double bpm) {
    // Free, an LFO's pace does not depend on the tempo, so the LFOs at the end of the plan take it too.
    if (lfos_.left.isSync() || lfos_.right.isSync()) dropPlan();
    for (Lfos* lfos : {&lfos_, &lfosAhead_}) {
        lfos->left.setTempo(bpm);
        lfos->right.setTempo(bpm);
    }
}

void FilterSweep::setSongPosition(double quarterNotes, bool playing) {
    // Only a synced LFO that plays follows the song.
    if (!playing || (!lfos_.left.isSync() && !lfos_.right.isSync())) return;
    dropPlan();
    lfos_.left.setSongPosition(quarterNotes, playing);
    lfos_.right.setSongPosition(quarterNotes, playing);
}

FilterSweep::Lfos& FilterSweep::changeLfos() {
    dropPlan();
    return lfos_;
}

/// Whether `twin`'s plan is the one that this sweep, at the start of a plan, would work out: the plan follows from the
/// settings and the LFOs at its start alone, and any change of those drops it.
bool FilterSweep::plansLike(const FilterSweep& twin) const {
    return twin.planned_ == planned_ && sameBits(twin.radiansPerHz_, radiansPerHz_) &&
           sameBits(twin.damping_, damping_) && sameBits(twin.baseNote_, baseNote_) &&
           sameBits(twin.sweepSemitones_, sweepSemitones_) && lfos_.left.stepsLike(twin.lfos_.left) &&
           lfos_.right.stepsLike(twin.lfos_.right);
}

void FilterSweep::takePlanOf(const FilterSweep& twin) {
    lfosAhead_.left.takePhaseOf(twin.lfosAhead_.left);
    lfosAhead_.right.takePhaseOf(twin.lfosAhead_.right);
    phases_ = twin.phases_;
    warps_ = twin.warps_;
    coefficients_ = twin.coefficients_;
}

void FilterSweep::dropPlan() {
    for (; used_ > 0; --used_) {
        lfos_.left.advance();
        lfos_.right.advance();
    }
    planned_ = 0;
}

VANTREL_HOT_PATH void FilterSweep::planAhead(const FilterSweep* twin) {
    if (planned_ > 0)
        lfos_ = lfosAhead_;
    else
        lfosAhead_ = lfos_;

    // Plans grow only while they hold, so that little is wasted under a moving knob.
    planned_ = std::clamp(2 * planned_, shortestPlan, longestPlan);
    used_ = 0;
    if (twin != nullptr && plansLike(*twin)) return takePlanOf(*twin);
    float* phases = phases_.data();
    LFOHelper::advance(lfosAhead_.left, lfosAhead_.right, static_cast<int>(planned_), [&](Double2 sides) {
        const auto narrowed = __builtin_convertvector(sides, Float2);
        std::memcpy(phases, &narrowed, sizeof narrowed);
        phases += 2;
    });

    // Eight lanes at a time: the last few may be left over from an earlier plan, and are never used.
    for (std::size_t first = 0; first < 2 * planned_; first += laneCountOf<Float8>) {
        const auto phases = load<Float8>(&phases_[first]);
        const Float8 octaves =
            (sweepSemitones_ * (1 - 2 * magnitudeOf(phases)) + baseNote_ - concertNote) * (1.0f / 12);
        const Float8 hz = concertHz * powerOfTwo(octaves);
        const Float8 warps = BasicStateVariableFilter<Float8, Float8>::tangent(hz * radiansPerHz_);
        DSP::store(&warps_[first], warps);
        const auto coefficients = StateVariableFilter4::coefficientsOf(warps, damping_);
        for (std::size_t index = 0; index < coefficients.size(); ++index)
            DSP::store(&coefficients_[index][first], coefficients[index]);
    }
}

} // namespace QV::DSP
