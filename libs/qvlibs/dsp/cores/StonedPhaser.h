#pragma once

#include "dsp/AlignedObject.h"
#include "dsp/blocks/ParameterRamp.h"
#include "dsp/cores/SubCore.h"
#include "dsp/cores/phaser/PhaserInputNetwork.h"
#include "dsp/cores/phaser/PhaserStages.h"
#include "dsp/modulation/LFOHelper.h"

#include <span>

namespace QV::DSP {

enum class PhaserParam : std::uint32_t {
    Color, ///< on: the lower sweep range, and feedback
    Sync,
    FeedbackInvert,
    FeedbackAmount,
    Rate,
    SweepLow,     ///< scales the sweep's lower end by 1/5 to 5
    SweepHigh,    ///< likewise the upper end
    StereoSpread, ///< the sides sweep together at 0.5, and half a cycle apart at either end
    Mix,
    Stages,        ///< 0 to 20
    RateIndicator, ///< read only
    Count
};

/// A stereo phaser with an exponential sweep. While it is active, new feedback and a new number of stages wait for
/// the wet signal to fade out.
class StonedPhaser final : public SubCore<StonedPhaser, PhaserParam>, public qv::memory::aligned_object<64> {
public:
    bool init() override;
    bool prepare(float sampleRate, int blockSize) override;
    void activate() override;
    void reset() override;
    void controlTick() override;
    StereoFrame processFrame(StereoFrame in);
    /// A run of frames in place, as `processFrame` gives them one by one, only cheaper while the sweep's range holds.
    /// No control tick comes within a run.
    void processRun(std::span<StereoFrame> frames);

    bool wantsTempo() const override { return true; }
    void setTempo(double bpm) override;
    bool wantsSongPosition() const override { return true; }
    void setSongPosition(double quarterNotes, bool playing) override;

    const SyncHelper& syncHelper() const { return lfo_; }

private:
    enum class Lane { CentreHz, Width, Mix, Spread };

    /// What cannot change without a click.
    struct Structure {
        int stages = 0;
        float feedback = 0;

        bool operator==(const Structure&) const = default;
    };

    struct SweepRange {
        float lowHz;
        float highHz;
    };

    static constexpr SweepRange colorRange{93, 2960};
    static constexpr SweepRange plainRange{307, 8500};

    void applyParameter(Param param, float value) override;
    float readParameter(Param param) const override;
    void requestSweep();
    void requestMix();
    void requestStructure();
    void applyStructure();
    void design();
    Float4 warpsFor(float centreHz) const;
    void sweep();
    void planAhead();
    void closePlan();
    void dropPlan();
    void processPlanned(std::span<StereoFrame> frames);

    float sampleRate_ = 1;
    float radiansPerHz_ = 0;
    SweepRange range_ = colorRange;
    float lowScale_ = 0.2f;
    float highScale_ = 0.2f;
    Structure structure_;
    Structure nextStructure_;
    bool pendingChange_ = false;

    ParameterRamp<4, Lane> ramp_;
    LFOHelper lfo_;
    Float4 exponents_{}; ///< the sweep, which reaches the stages one sample later

    /// The next sample's warps, worked out a sample ahead. They hold while the centre frequency moves on as expected,
    /// and neither the sample rate nor `exponents_` changes otherwise.
    Float4 nextWarps_{};
    float nextCentreHz_ = 0;
    bool warpsAhead_ = false;

    // While the sweep's range holds, the warps of a run of samples are worked out side by side, which costs a fraction
    // of doing it sample by sample. `lfo_` and `exponents_` then stand at the start of the run, and any change replays
    // the samples used so far and throws the rest away.
    static constexpr std::size_t runLength = 16;
    std::size_t planned_ = 0;
    std::size_t used_ = 0;
    LFOHelper lfoAhead_;                                          ///< at the end of the run
    alignas(32) std::array<float, 2 * runLength> runWarps_{};     ///< left and right in turn
    alignas(32) std::array<float, 2 * runLength> runExponents_{}; ///< left and right in turn, after each sample
    std::array<double, runLength> runPhases_{};                   ///< the LFO's output phase after each sample

    StereoFrame lastWet_;
    PhaserInputNetwork network_;
    PhaserStages stages_;
};

} // namespace QV::DSP
