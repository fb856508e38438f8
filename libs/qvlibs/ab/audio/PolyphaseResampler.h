#pragma once

#include "ab/audio/PolynomialKernel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace QV::AB {

class AudioBlock;
struct AudioBlockList;

/// Converts blocks of multichannel audio between two sample rates; consecutive blocks join without a gap.
///
/// A second resampler with the rates swapped turns the `outputFramesFor(n)` frames of the first back into exactly n,
/// whatever the block sizes. Used by one thread at a time; only `setup` allocates.
class PolyphaseResampler {
public:
    enum class Mode { Unconfigured, Arbitrary, PassThrough, IntegerUp, IntegerDown, UpByTwo, DownByTwo };

    /// Keeps everything, the history included, when rates and channel count are the configured ones.
    /// Rates that are not positive and finite, or absurdly far apart, leave the resampler unconfigured.
    void setup(float sourceRate, float targetRate, std::uint32_t channels, ResamplerQuality quality);
    void release();

    /// Forgets the signal and the position.
    void reset();

    Mode mode() const { return mode_; }

    /// The delay in source samples.
    std::int32_t latency() const;

    /// How many frames the next `inFrames` yield.
    std::uint32_t outputFramesFor(std::uint32_t inFrames) const;

    /// Converts the configured channels, or copies `channels` of them when passing through; only then may `in` and
    /// `out` be the same. A null input is silence, and so are output frames that the input does not reach.
    void process(const float* const* in, std::uint32_t inFrames, float* const* out, std::uint32_t outFrames,
                 std::uint32_t channels);

    /// Converts block by block, from `inFrames` (by default the input's `allocatedFrames`) to the output's
    /// `allocatedFrames`. Silent and switched-off channels lose their history and come out as zeros.
    void process(const AudioBlockList& in, AudioBlockList& out, std::optional<std::uint32_t> inFrames = {});

    /// Moves the position as a conversion of that size would.
    void advance(std::uint32_t inFrames, std::uint32_t outFrames);

private:
    struct Channel {
        std::vector<float> history; ///< the kernel's length of past samples, then room for one chunk of new ones
        const float* source = nullptr;
        float* output = nullptr;
        bool takesPart = false;
    };

    void chooseMode(ResamplerQuality quality);
    void setStep(double sourceFrames, double targetFrames);
    void step();
    std::size_t attach(const AudioBlock& in, std::uint32_t inFrames, AudioBlock& out, std::uint32_t outFrames,
                       std::size_t firstChannel);
    void detachChannels();
    void convert(std::uint32_t inFrames, std::uint32_t outFrames);
    void loadChunk(std::uint32_t offset, std::uint32_t frames);
    std::uint32_t filterChunk(std::uint32_t frames, std::uint32_t produced, std::uint32_t outFrames);
    void dropChunk(std::uint32_t frames);

    Mode mode_ = Mode::Unconfigured;
    float sourceRate_ = 0;
    float targetRate_ = 0;
    std::uint32_t channelCount_ = 0;
    std::unique_ptr<ResamplerKernel> kernel_;
    std::vector<Channel> channels_;

    // Each output moves on by wholeStep + remainder / stepDenominator source samples. Sums of single-precision rates
    // are exact in double precision, so the position never drifts.
    std::uint32_t wholeStep_ = 1;
    double remainder_ = 0;
    double stepDenominator_ = 1;
    double stepReciprocal_ = 1;
    double fraction_ = 0;
    std::uint32_t pending_ = 1; ///< source samples that the next output still needs
};

} // namespace QV::AB
