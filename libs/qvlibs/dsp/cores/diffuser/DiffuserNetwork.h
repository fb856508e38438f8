#pragma once

#include "dsp/cores/diffuser/DiffuserLines.h"

#include <array>

namespace QV::DSP {

/// Eight stereo lattice all-passes in series: plain ones in the sparse set, nested ones in the dense set. A small
/// rotation in each couples the two sides.
///
/// A frame passes straight through at `directGain`, and all else that it hears was in the lines long before. So the
/// network is read first and fed afterwards, and can do either for a whole run of frames at once.
class DiffuserNetwork {
public:
    static constexpr int runLength = laneCountOf<Float8>;
    static constexpr std::size_t blockCount = 8;
    static constexpr float smallestFactor = 0.04f;

    /// A value for each frame of a run.
    using Run = std::array<float, runLength>;

    struct StereoRun {
        Run left;
        Run right;
    };

    /// A line's length, as a share of its longest, is `base` plus or minus `depth` times one of the waves.
    struct Swing {
        float base = 1;
        float depth = 0;
        std::array<Run, 2> sines{}; ///< Of the first four blocks, and of the last four.
        std::array<Run, 2> cosines{};
    };

    /// Silences the lines, also when the set stays.
    void setDense(bool dense);
    void clear() { lines_.clear(); }
    /// Transparent at a right angle.
    void setAngle(float radians);
    float directGain() const { return directGain_; }

    /// Works out what the next `frames` (1 or `runLength`) would sound like without input.
    void read(const Swing& swing, int frames);
    StereoFrame echo(int frame) const { return {echoes_.left[frame], echoes_.right[frame]}; }
    /// The input for the frames last read, or for the first few of them.
    void feed(const StereoRun& inputs, int frames);

private:
    // Reads take the set as a constant, so that a run asks nothing of it from line to line.
    template <bool dense, typename Frames, typename Read>
    void readBlocks(const Swing& swing, Read read);
    template <bool dense>
    void readRun(const Swing& swing);
    template <typename Frames>
    void feedLines(const StereoRun& inputs, int first);

    DiffuserLines lines_;
    bool dense_ = false;
    float sine_ = 1;
    float cosine_ = 0;
    float directGain_ = 1;
    StereoRun echoes_{};
    std::array<StereoRun, blockCount> outer_{}; ///< What each block's lines gave at the last read.
    std::array<StereoRun, blockCount> inner_{};
};

} // namespace QV::DSP
