/*
 * Works out a stretched piecewise kernel once, in the constructor, so that a conversion only has
 * to evaluate polynomials. The constructor rewrites the pieces for each tap as two polynomials in
 * the fraction, plus the fraction at which the first gives way to the second. `weightsAt`
 * evaluates both and picks one per tap. It writes into a buffer that the object owns, so a new
 * call overwrites the weights of the last.
 */
#include "ab/audio/PolynomialKernel.h"

#include <algorithm>
#include <cmath>

namespace QV::AB {
namespace {

/// Coefficients, lowest power first.
using Polynomial = std::array<double, PolynomialKernel::maxCoefficients>;

// Piece i gives the kernel for i <= |x| < i + 1, in powers of |x|.
constexpr std::array<Polynomial, 2> lowPieces{{{1, 0, -2.5, 1.5}, {2, -4, 2.5, -0.5}}};
constexpr std::array<Polynomial, 3> mediumPieces{{
    {1, 0, -7.0 / 3, 4.0 / 3},
    {2.5, -59.0 / 12, 3, -7.0 / 12},
    {-1.5, 1.75, -2.0 / 3, 1.0 / 12},
}};
constexpr std::array<Polynomial, 4> highPieces{{
    {1, 0, -1.8730240, -0.0835108, 1.5748460, -0.6183112},
    {0.4514417, 3.1043379, -8.8460369, 7.7340808, -2.8158584, 0.3720349},
    {9.0093861, -21.7275257, 19.6527004, -8.4814081, 1.7671506, -0.1433840},
    {-5.9098186, 10.3496838, -6.8808832, 2.2046340, -0.3435896, 0.0209644},
}};

std::span<const Polynomial> piecesOf(ResamplerQuality quality) {
    switch (quality) {
    case ResamplerQuality::Low: return lowPieces;
    case ResamplerQuality::Medium: return mediumPieces;
    case ResamplerQuality::High: break;
    }
    return highPieces;
}

/// p(offset + slope * f) as a polynomial in f.
Polynomial substituted(const Polynomial& p, double offset, double slope) {
    // Horner's scheme on whole polynomials: multiply by (offset + slope * f), then add the next
    // coefficient. The powers run downwards because each still needs the old value of the one
    // below it.
    Polynomial result{};
    for (std::size_t term = p.size(); term-- > 0;) {
        for (std::size_t power = result.size() - 1; power > 0; --power)
            result[power] = result[power] * offset + result[power - 1] * slope;
        result[0] = result[0] * offset + p[term];
    }
    return result;
}

/// The kernel at x = start + slope * f as a polynomial in f, for as long as x stays between `cell` and `cell` + 1.
Polynomial kernelInCell(std::span<const Polynomial> pieces, double cell, double start, double slope) {
    // The kernel is symmetric, so a negative cell uses the piece on the other side with the sign
    // of x turned: cell -3 covers -3 to -2 and takes piece 2. Cells past the last piece weigh
    // nothing.
    const bool mirrored = cell < 0;
    const auto piece = static_cast<std::size_t>(mirrored ? -cell - 1 : cell);
    if (piece >= pieces.size()) return {};
    return mirrored ? substituted(pieces[piece], -start, -slope) : substituted(pieces[piece], start, slope);
}

} // namespace

PolynomialKernel::PolynomialKernel(double sourceRate, double targetRate, ResamplerQuality quality) {
    const std::span<const Polynomial> pieces = piecesOf(quality);
    const auto unitHalfWidth = static_cast<double>(pieces.size());
    // Going from 48000 to 44100 gives a scale of 0.91875. The high quality's half width of 4
    // becomes about 4.35, which needs 3 groups, or 12 taps; the surplus taps are the oldest and
    // get zeros.
    const double scale = std::min(1.0, targetRate / sourceRate);
    halfWidth_ = unitHalfWidth / scale;
    polyTable_.resize(static_cast<std::size_t>(std::ceil(2 * halfWidth_ / groupSize)));
    weights_.resize(polyTable_.size() * groupSize);

    for (std::size_t tap = 0; tap < weights_.size(); ++tap) {
        const auto age = static_cast<double>(weights_.size() - 1 - tap);
        // The newest sample has age 0 and starts at the kernel's left end, which is what delays
        // the output by `halfWidth_`. As the fraction goes from 0 to 1, x moves by `scale`, at
        // most 1, so two neighbouring cells are enough.
        const double start = age * scale - unitHalfWidth;
        const double cell = std::floor(start);
        const Polynomial before = kernelInCell(pieces, cell, start, scale);
        const Polynomial after = kernelInCell(pieces, cell + 1, start, scale);

        TapGroup& group = polyTable_[tap / groupSize];
        const std::size_t lane = tap % groupSize;
        // The fraction at which x enters the next cell. With scale 0.8 and four pieces, age 1
        // starts at -3.2 in cell -4 and reaches -3 at fraction 0.25.
        group.joint[lane] = static_cast<float>((cell + 1 - start) / scale);
        for (std::size_t power = 0; power < maxCoefficients; ++power) {
            // A stretched kernel covers more samples, so its weights shrink by the same factor to
            // keep the level.
            group.beforeJoint[power][lane] = static_cast<float>(scale * before[power]);
            group.afterJoint[power][lane] = static_cast<float>(scale * after[power]);
        }
    }
}

std::span<const float> PolynomialKernel::weightsAt(float fraction) {
    auto weight = weights_.begin();
    for (const TapGroup& group : polyTable_) {
        Lanes before{};
        Lanes after{};
        for (std::size_t power = maxCoefficients; power-- > 0;) {
            for (std::size_t lane = 0; lane < groupSize; ++lane) {
                before[lane] = before[lane] * fraction + group.beforeJoint[power][lane];
                after[lane] = after[lane] * fraction + group.afterJoint[power][lane];
            }
        }
        for (std::size_t lane = 0; lane < groupSize; ++lane)
            *weight++ = fraction < group.joint[lane] ? before[lane] : after[lane];
    }
    return weights_;
}

} // namespace QV::AB
