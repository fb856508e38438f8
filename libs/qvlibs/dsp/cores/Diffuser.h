#pragma once

#include "dsp/AlignedObject.h"
#include "dsp/blocks/RandomSequence.h"
#include "dsp/cores/SubCore.h"
#include "dsp/cores/diffuser/DiffuserNetwork.h"
#include "dsp/modulation/QuadratureOscillator.h"

namespace QV::DSP {

enum class DiffuserParam : std::uint32_t {
    Diffusion, ///< transparent at 0
    Size,      ///< scales the lines by 0.05 to 1, and reads back as that factor
    Modulation,
    Dense, ///< setting it, to either side, silences the lines
    Count
};

/// Smears a stereo signal in time with a network of all-passes. Two slow oscillators, which turn round at random, swing
/// the lengths of its lines. While the settings hold it works in runs, which gives the same result for far less.
class Diffuser final : public SubCore<Diffuser, DiffuserParam>, public qv::memory::aligned_object<64> {
public:
    Diffuser();

    bool init() override { return true; }
    bool prepare(float sampleRate, int blockSize) override;
    void reset() override;

    StereoFrame processFrame(StereoFrame in) {
        if (used_ == planned_) startRun();
        const int frame = used_++;
        inputs_.left[frame] = in.left;
        inputs_.right[frame] = in.right;
        return network_.directGain() * in + network_.echo(frame);
    }

private:
    using Oscillators = std::array<QuadratureOscillator, 2>;

    void applyParameter(Param param, float value) override;
    void updateRates();
    void reverseAtRandom();
    double nextRandom();
    void startRun();
    void cutRunShort();

    DiffuserNetwork network_;
    DiffuserNetwork::Swing swing_;
    DiffuserNetwork::StereoRun inputs_{};
    int planned_ = 0;
    int used_ = 0;
    int unsettledFrames_ = 0; ///< One change is seldom the last, so frames go singly for a while after it.

    float sampleRate_ = 1;
    Oscillators oscillators_;
    Oscillators oscillatorsBeforeRun_;
    int flipReload_ = 0;
    int flipCountdown_ = 0;
    RandomSequence random_;
};

} // namespace QV::DSP
