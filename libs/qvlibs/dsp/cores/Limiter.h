#pragma once

#include "dsp/AlignedObject.h"
#include "dsp/Vectors.h"
#include "dsp/blocks/ParameterRamp.h"
#include "dsp/cores/SubCore.h"

namespace QV::DSP {

enum class LimiterParam : std::uint32_t {
    InputGain,  ///< +40 dB at 0, unity at 1
    Release,    ///< up to 6 s
    OutputGain, ///< -40 dB at 0, unity at 1
    SideChain,
    PeakMode, ///< no attack time
    Count
};

/// Holds a stereo signal at 0 dB with a fast and a very slow follower, and clips what gets past them at 2.5.
/// Gain reduction survives `reset`, so a transport stop does not pump. Silent until both gains have been set.
class Limiter final : public SubCore<Limiter, LimiterParam>, public qv::memory::aligned_object<64> {
public:
    bool init() override;
    bool prepare(float sampleRate, int blockSize) override;
    void activate() override;
    void deactivate() override;
    void reset() override {}
    void controlTick() override { ramp_.tick(); }

    /// Inputs 2 and 3 are read only while the side chain is on.
    int getNumInputs() const override { return 4; }
    void process(const float* const* inputs, float* const* outputs, int frames) override;

    /// The signal is its own side chain.
    StereoFrame processFrame(StereoFrame in) {
        // At rest, a frame below 0 dB cannot lift a follower above it, so it passes as it is. The followers hear of it
        // one batch later, which lets the logarithms be taken several at a time.
        const StereoFrame levels = levelsOf(in);
        if (!(atRest_ && levels.left < 1 && levels.right < 1)) return limit(in, in);
        if (hasPreviousBatch_) followers_.follow(previousBatchDb_[batchSize_]);
        batch_[batchSize_++] = std::max(levels.left, levels.right);
        if (batchSize_ == batch_.size()) closeBatch();
        return in;
    }

private:
    enum class Lane { InputGain, OutputGain };

    /// The slow envelope in lane 0 and the fast hold in lane 1. Each moves towards the level in decibels, keeping one
    /// share of its distance per sample when rising and another when falling.
    struct Followers {
        Float4 db{};
        Float4 riseCoefs{};
        Float4 fallCoefs{};

        void follow(float levelDb) {
            const Float4 distance = db - levelDb;
            db = distance * (db > levelDb ? fallCoefs : riseCoefs) + levelDb;
        }
        float higherDb() const { return std::max(db[0], db[1]); }
    };

    using Batch = std::array<float, 32>;

    static StereoFrame levelsOf(StereoFrame frame) {
        constexpr float floor = 1e-12f;
        return {std::abs(frame.left + floor), std::abs(frame.right + floor)};
    }

    void applyParameter(Param param, float value) override;
    void updateFollowers();
    StereoFrame limit(StereoFrame signal, StereoFrame detected);
    void closeBatch();
    void catchUp();

    ParameterRamp<2, Lane> ramp_;
    float sampleRate_ = 1;
    float releaseSeconds_ = 0.01f;
    bool sideChain_ = false;

    /// Both gains stand at unity, and nothing is being reduced.
    bool atRest_ = false;
    Followers followers_;

    // The levels that the followers have yet to hear: the previous batch from `batchSize_` on, then the present one.
    bool hasPreviousBatch_ = false;
    std::size_t batchSize_ = 0;
    Batch previousBatchDb_{};
    Batch batch_{};
};

} // namespace QV::DSP
