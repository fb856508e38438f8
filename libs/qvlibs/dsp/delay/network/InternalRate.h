#pragma once

#include "ab/audio/PolyphaseResampler.h"
#include "dsp/AlignedFloatVector.h"

#include <array>
#include <span>

namespace QV::DSP {

/// The way into and out of the delay network. Host rates above 48 kHz are divided by a whole number, so that the
/// network costs and sounds about the same at any rate.
class InternalRate {
public:
    struct Block {
        std::span<float> left;
        std::span<float> right;
    };

    void prepare(float hostRate, int hostBlockSize);
    void release();

    bool isPrepared() const { return hostBlockSize_ > 0; }
    bool isPreparedFor(float hostRate, int hostBlockSize) const {
        return hostRate == hostRate_ && hostBlockSize == hostBlockSize_;
    }
    int hostBlockSize() const { return hostBlockSize_; }
    float rate() const { return rate_; }
    int blockSize() const { return blockSize_; }

    /// Up to one host block at the internal rate, to be processed in place; it may be empty. Samples that are not
    /// finite, or so large that they would soon not be, arrive as 0.
    Block enter(const float* left, const float* right, int frames);
    /// Takes the processed block back to the host's rate. Without `right` that side is dropped.
    void leave(Block block, float* left, float* right, int frames);

private:
    using Buffers = std::array<AlignedFloatVector, 2>;

    float hostRate_ = 0;
    int hostBlockSize_ = 0;
    float rate_ = 1;
    int blockSize_ = 1;
    bool resampling_ = false;
    Buffers hostBuffers_;
    Buffers internalBuffers_;
    AB::PolyphaseResampler inputResampler_;
    AB::PolyphaseResampler outputResampler_;
};

} // namespace QV::DSP
