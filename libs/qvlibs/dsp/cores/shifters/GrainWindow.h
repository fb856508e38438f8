#pragma once

namespace QV::DSP {

/// The gain of a grain over its life, from tables that all instances share.
class GrainWindow {
public:
    /// The first construction builds the tables, so that the audio thread never has to.
    GrainWindow();

    /// `x` runs from 0 to 1 and is held there. `shape` blends triangle (0), half sine (0.5) and Hann (1).
    float at(float x, float shape) const;

private:
    struct Tables;

    const Tables* tables_;
};

} // namespace QV::DSP
