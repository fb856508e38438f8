#pragma once

#include "dsp/Vectors.h"
#include "dsp/modulation/LFOHelper.h"

#include <array>
#include <bit>
#include <cstring>

namespace QV::DSP {

/// The tuning of the modulated filter's two sides, frame by frame: a triangle in semitones around a base note.
///
/// The way from a phase to a tuning is one long chain of arithmetic, several times cheaper when frames take it side
/// by side. So they are worked out ahead, and any change throws away those that have not been used.
class FilterSweep {
public:
    struct Lfos {
        LFOHelper left;
        LFOHelper right;
    };

    void prepare(float sampleRate);

    /// Note 69 is 440 Hz.
    void setNotes(float baseNote, float sweepSemitones);
    /// That of the filter, whose coefficients are worked out ahead too.
    void setDamping(float damping);

    /// The LFOs as they stand at the present frame. Valid until the next `nextTuning`.
    Lfos& changeLfos();
    /// The host calls these for every block; the tuning worked out ahead holds unless they move a synced LFO.
    void setTempo(double bpm);
    void setSongPosition(double quarterNotes, bool playing);
    const SyncHelper& syncHelper() const { return lfos_.left; }

    /// A filter's tuning for a frame: in the first two lanes, the left and the right side's.
    struct Tuning {
        Float4 warp;
        std::array<Float4, 3> coefficients;
    };

    /// Moves on by a frame. A `twin`, a sweep that mostly runs in step with this one, hands over its plan where it made
    /// it from where this one stands.
    Tuning nextTuning(const FilterSweep* twin = nullptr) {
        if (used_ == planned_) planAhead(twin);
        const std::size_t frame = used_++;
        leftPhase_ = phases_[2 * frame];
        // Both sides in one load: the two floats as the low half of a pair of doubles, whose high half is zero.
        const auto sides = [frame](const Plan& plan) {
            double pair;
            std::memcpy(&pair, &plan[2 * frame], sizeof pair);
            return std::bit_cast<Float4>(Double2{pair, 0});
        };
        return {sides(warps_), {sides(coefficients_[0]), sides(coefficients_[1]), sides(coefficients_[2])}};
    }

    /// The left side's triangle, -1 to 1, at the last frame.
    float triangle() const { return 1 - 2 * std::abs(leftPhase_); }

private:
    static constexpr std::size_t shortestPlan = 2;
    static constexpr std::size_t longestPlan = 32;

    void planAhead(const FilterSweep* twin);
    bool plansLike(const FilterSweep& twin) const;
    void takePlanOf(const FilterSweep& twin);
    void dropPlan();

    /// Left and right in turn.
    using Plan = std::array<float, 2 * longestPlan>;

    float radiansPerHz_ = 0;
    float damping_ = 0;
    float baseNote_ = 0;
    float sweepSemitones_ = 0;
    float leftPhase_ = 0.5f;

    Lfos lfos_;      ///< at the start of the plan
    Lfos lfosAhead_; ///< at its end
    std::size_t planned_ = 0;
    std::size_t used_ = 0;
    alignas(32) Plan phases_{};
    alignas(32) Plan warps_{};
    alignas(32) std::array<Plan, 3> coefficients_{};
};

} // namespace QV::DSP
