#pragma once

#include "ab/audio/ResamplerKernel.h"

#include <array>
#include <vector>

namespace QV::AB {

/// The kernel for rates that are no whole multiple of each other.
enum class ResamplerQuality {
    Low = 0,    ///< Keys' cubic over 4 samples
    Medium = 1, ///< Keys' cubic over 6 samples
    High = 2    ///< quintic over 8 samples
};

/// Piecewise polynomial kernel for any ratio. Going down, it is stretched so that it also keeps aliases out.
class PolynomialKernel final : public ResamplerKernel {
public:
    static constexpr std::size_t maxCoefficients = 6;

    PolynomialKernel(double sourceRate, double targetRate, ResamplerQuality quality);

    std::size_t length() const override { return weights_.size(); }
    double delay() const override { return halfWidth_; }
    std::span<const float> weightsAt(float fraction) override;

private:
    using Lanes = std::array<float, groupSize>;

    /// Each tap's weight as a polynomial in the fraction. A tap passes at most one joint of the kernel's pieces on
    /// the way from one sample to the next, so it needs two.
    struct TapGroup {
        Lanes joint{};
        std::array<Lanes, maxCoefficients> beforeJoint{};
        std::array<Lanes, maxCoefficients> afterJoint{};
    };

    double halfWidth_ = 0;
    std::vector<TapGroup> polyTable_;
    std::vector<float> weights_;
};

} // namespace QV::AB
