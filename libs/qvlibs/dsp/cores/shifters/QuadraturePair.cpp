#include "dsp/cores/shifters/QuadraturePair.h"

#include <algorithm>

namespace QV::DSP {
namespace {

struct Prototype {
    float leading;
    float lagging;
};

/// Each serves two sections, once with either sign.
constexpr std::array<Prototype, 3> prototypes{{
    {0.32915163f, 0.5943129f},
    {0.7735346f, 0.8816616f},
    {0.9443752f, 0.9837171f},
}};

/// Moves the prototype's band, which is symmetric about half Nyquist, down to where the ear is.
constexpr float warp = -0.3f;

constexpr float designRate = 44100;

Float4 warped(float leading, float lagging) {
    const Float4 coefficients{leading, lagging, leading, lagging};
    return (warp + coefficients) / (1 + coefficients * warp);
}

} // namespace

void QuadraturePair::prepare(float sampleRate) {
    for (std::size_t index = 0; index < prototypes.size(); ++index) {
        const auto [leading, lagging] = prototypes[index];
        sections_[index].coefficients = warped(leading, lagging);
        sections_[index + prototypes.size()].coefficients = warped(-leading, -lagging);
    }
    lagSection_.coefficients = warped(0, 0);

    // Longer delays keep the band in place at multiples of the design rate.
    delay_ = std::clamp(static_cast<unsigned>((sampleRate + 1) * (1 / designRate)), 1u, ringSize);
}

void QuadraturePair::reset() {
    for (Section& section : sections_)
        section.ring = {};
    lagSection_.ring = {};
    position_ = 0;
}

Float4 QuadraturePair::run(Section& section, Float4 signal) const {
    const Float4 delayed = section.ring[(position_ - delay_) % ringSize];
    const Float4 difference = (signal - delayed) * section.coefficients;
    section.ring[position_] = difference + signal;
    return difference + delayed;
}

QuadraturePair::Outputs QuadraturePair::process(StereoFrame in) {
    position_ = (position_ + 1) % ringSize;
    Float4 signal = doubled(in);
    for (Section& section : sections_)
        signal = run(section, signal);
    const Float4 lagged = run(lagSection_, signal);
    return {{signal[0], signal[2]}, {lagged[1], lagged[3]}};
}

} // namespace QV::DSP
