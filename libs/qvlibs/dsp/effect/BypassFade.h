#pragma once

#include "dsp/AlignedFloatVector.h"

#include <array>

namespace QV::DSP {

/// The 20 ms cross-fade between a stereo effect's input (gain 0) and its output (gain 1).
class BypassFade {
public:
    void prepare(float sampleRate, int blockSize);

    /// Fades from the gain reached so far, and always takes the full time.
    void start(float target);
    void jumpTo(float target);
    bool isActive() const { return blocksLeft_ > 0; }
    /// Counts one control block; true when it ends a fade.
    bool tick();

    /// Before the effect runs, since it may overwrite its input. At most one control block.
    void keepDry(const float* const* inputs, int frames);
    void mixInto(float* const* outputs, int frames);

private:
    static constexpr int channels = 2;
    static constexpr int groupSize = 4;

    std::array<AlignedFloatVector, channels> dry_;
    int fadeBlocks_ = 1;
    float fadeStep_ = 0;
    int blocksLeft_ = 0;
    float target_ = 0;
    std::array<float, groupSize> gains_{}; ///< Of the next four frames.
    float groupIncrement_ = 0;
};

} // namespace QV::DSP
