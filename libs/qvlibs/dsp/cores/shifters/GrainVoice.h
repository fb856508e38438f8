#pragma once

#include "dsp/AlignedFloatVector.h"
#include "dsp/blocks/StateVariableFilter.h"
#include "dsp/cores/shifters/GrainWindow.h"

#include <array>

namespace QV::DSP {

/// One pass of a reader through a voice's recent input. Times are in samples.
struct Grain {
    int fadeIn = 0;
    int fadeOut = 0;
    int position = 0;
    double readOffset = 0; ///< from the newest input; negative is older
    double readRate = 0;   ///< what the offset gains per sample
    float gain = 0;

    int length() const { return fadeIn + fadeOut; }
    bool hasEnded() const { return position >= length(); }
};

/// What decides how long the grains of both voices are.
struct GrainTiming {
    float minGrain = 0; ///< in samples, as the next two
    float maxGrain = 0;
    float grainBase = 0;
    float pitchScaling = 0;
    float randomFactor = 1;
    float jitter = 0;          ///< how much of its forerunner's fade a new grain keeps
    float transientFactor = 1; ///< below 1 during a transient
};

/// One side of the pitch shifter: two grains that take turns at reading a ring at the voice's speed.
/// Its owner starts the grains, as that depends on the other voice.
class GrainVoice {
public:
    void prepare(float sampleRate);

    /// Silences the ring; the first grain is at its start and the second at its height.
    void reset(const GrainTiming& timing);

    /// Grains that have started keep their speed.
    void setPitch(float semitones);
    float pitch() const { return semitones_; }

    /// Takes the next input sample and moves the grains on.
    void write(float input);

    const Grain& grain(std::size_t index) const { return grains_[index]; }

    /// Starts a grain that fades in while `forerunner` fades out.
    void startAfter(std::size_t index, const Grain& forerunner, const GrainTiming& timing);

    /// Starts a grain that ends together with `other`.
    void startWithin(std::size_t index, const Grain& other);

    /// Cuts the running cross-fade down to what a transient allows, keeping the grains' gains.
    void shortenFade(const GrainTiming& timing);

    /// The fades take `fadeSpan` (0..1) times as long again as they would at their fastest.
    float read(float windowShape, float fadeSpan);

    /// How far what is heard lags the input: the grains' distances, weighted by their gains.
    float delaySamples() const;

private:
    float nominalFade(const GrainTiming& timing) const;
    void start(std::size_t index, int fadeIn, int fadeOut);
    float tap(double offset) const;

    AlignedFloatVector ring_;
    int writePos_ = 0;
    float semitones_ = 0;
    double readRate_ = 0;
    std::array<Grain, 2> grains_;
    GrainWindow window_;
    StateVariableFilter highPass_;
};

} // namespace QV::DSP
