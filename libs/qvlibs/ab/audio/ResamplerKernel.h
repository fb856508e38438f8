#pragma once

#include <cstddef>
#include <span>

namespace QV::AB {

/// The low-pass filter of a resampler: weights for the latest source samples, by where an output falls between two.
class ResamplerKernel {
public:
    /// Weights come in groups of this many, which suits vector code.
    static constexpr std::size_t groupSize = 4;

    virtual ~ResamplerKernel() = default;

    /// Number of weights, in whole groups.
    virtual std::size_t length() const = 0;

    /// How far the output lags, in source samples.
    virtual double delay() const = 0;

    /// The weights, oldest sample first, for an output `fraction` (0 to below 1) past the newest sample.
    /// Valid until the next call.
    virtual std::span<const float> weightsAt(float fraction) = 0;
};

} // namespace QV::AB
