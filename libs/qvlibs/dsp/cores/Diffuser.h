#pragma once

#include "dsp/AlignedObject.h"
#include "dsp/cores/SubCore.h"
#include "dsp/cores/diffuser/DiffuserLines.h"
#include "dsp/modulation/QuadratureOscillator.h"

namespace QV::DSP {

enum class DiffuserParam : std::uint32_t {
    Diffusion, ///< transparent at 0
    Size,      ///< scales the lines by 0.05 to 1, and reads back as that factor
    Modulation,
    Dense, ///< setting it, to either side, silences the lines
    Count
};

/// Smears a stereo signal in time with eight lattice all-passes in series: plain ones in the sparse set, nested ones
/// in the dense set. A small rotation in each couples the two sides. Two slow oscillators, which turn round at random,
/// swing the lengths of the lines.
class Diffuser final : public SubCore<Diffuser, DiffuserParam>, public qv::memory::aligned_object<64> {
public:
    Diffuser();

    bool init() override { return true; }
    bool prepare(float sampleRate, int blockSize) override;
    void reset() override;
    StereoFrame processFrame(StereoFrame in);

private:
    void applyParameter(Param param, float value) override;
    void updateSwing();
    void updateRates();
    void reverseAtRandom();
    double nextRandom();
    StereoFrame processSparse(StereoFrame in);
    StereoFrame processDense(StereoFrame in);

    DiffuserLines lines_;
    bool dense_ = false;
    float sine_ = 1; ///< of the lattices' angle
    float cosine_ = 0;
    float base_ = 0; ///< a line's length swings by `depth_` around this share of its longest
    float depth_ = 0;

    float sampleRate_ = 1;
    std::array<QuadratureOscillator, 2> oscillators_;
    int flipReload_ = 0;
    int flipCountdown_ = 0;
    std::uint32_t randomState_;
};

} // namespace QV::DSP
