#pragma once

#include "ab/audio/ResamplerKernel.h"

#include <vector>

namespace QV::AB {

/// Kaiser-windowed sinc over 16 samples of the lower rate, tabulated for conversion by a whole factor.
class SincKernel final : public ResamplerKernel {
public:
    /// The target rate is the source rate times `upFactor` over `downFactor`; one of the two is 1.
    SincKernel(std::size_t upFactor, std::size_t downFactor);

    std::size_t length() const override { return length_; }
    double delay() const override { return static_cast<double>(length_) / 2; }
    std::span<const float> weightsAt(float fraction) override;

private:
    std::size_t length_;
    float phaseCount_;
    std::vector<float> table_; ///< one row of weights per phase
};

} // namespace QV::AB
