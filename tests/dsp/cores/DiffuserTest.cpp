/*
 * Checks the diffuser against a plain network in double precision, which sends left and right as
 * one complex number through eight blocks in a row, and then tests its ring, its runs and its
 * energy. A line's `delayed` is worked out one frame ahead by `exchange`, so each block reads it
 * before writing. Tests that need the core's random turns to repeat set the shared `seedCounter`
 * before they build a rig.
 */
#include "dsp/cores/Diffuser.h"

#include "CoreRig.h"
#include "dsp/tables/Seed.h"

namespace QV::TEST {
namespace {

using Rig = CoreRig<DSP::Diffuser>;
using enum DSP::DiffuserParam;

/// Left is the real part and right the imaginary, which makes the coupling a product.
using Complex = std::complex<double>;

/// A delay line that keeps everything it was ever given.
struct PlainLine {
    int prime;
    std::vector<double> past = std::vector<double>(4000);
    double delayed = 0;

    void exchange(double sample, double factor) {
        past.push_back(sample);
        const double length = prime * factor;
        const double f = length - std::floor(length);
        // The cubic runs from p[1] at f = 0 to p[2] at f = 1. Its result is used in the next
        // frame: for a length of 577, p[1] lies 575 frames behind the newest sample and serves as
        // a delay of 576. The 4000 initial zeros cover the longest reach, 3833 frames.
        const auto p = past.rbegin() + static_cast<int>(length) - 3;
        delayed = p[1] + f * (0.5 * (p[2] - p[0]) + f * (p[0] - 2.5 * p[1] + 2 * p[2] - 0.5 * p[3] +
                                                         f * (1.5 * (p[1] - p[2]) + 0.5 * (p[3] - p[0]))));
    }
};

/// The network written out line by line, at full size and modulation.
class PlainDiffuser {
public:
    // The squares of `s_` and `k_` add up to 1 at any angle, on which the energy balance of the
    // blocks rests. At an angle of 0 they are 1 and 0, and the signal passes straight through.
    PlainDiffuser(bool dense, double diffusion) : dense_(dense), s_(std::cos(diffusion)), k_(std::sin(diffusion)) {
        const std::vector sparsePrimes{577,  587,  653,  643,  811,  821,  1103, 1087,
                                       1823, 1861, 2297, 2293, 2791, 2797, 3739, 3733};
        const std::vector densePrimes{577,  859,  587,  857,  643,  977,  647,  971,  877,  1301, 881,
                                      1297, 1019, 1531, 1033, 1523, 1823, 2711, 1831, 2707, 2293, 3389,
                                      2309, 3371, 3541, 2377, 3547, 2371, 3823, 2579, 3833, 2557};
        for (const int prime : dense ? densePrimes : sparsePrimes)
            lines_.push_back({prime});
    }

    Complex process(Complex signal) {
        if (++frame_ % 12000 == 0) {
            for (double& rateHz : ratesHz_) {
                // Two steps of the generator at once, wrapping modulo 2^32. A result in the lower
                // half reverses this sweep; the draw is made every quarter of a second.
                random_ = (random_ * 435898247 + 382842987) * 435898247 + 382842987;
                if (random_ < 0x80000000) rateHz = -rateHz;
            }
        }
        for (std::size_t block = 0; block < 8; ++block) {
            double& angle = angles_[block / 4];
            // Blocks 0 to 3 share the first angle and 4 to 7 the second, so only the first block
            // of a group moves it on.
            if (block % 4 == 0) angle += 2 * std::numbers::pi * ratesHz_[block / 4] / 48000;
            const double swing = block % 2 == 0 ? 0.02 : -0.02;
            // Lengths swing between 0.96 and 1 times the prime, so 577 moves between 553.9 and
            // 577. The sign and the swap below give the four blocks of a group different phases.
            std::array factors{0.98 + swing * std::sin(angle), 0.98 + swing * std::cos(angle)};
            if (block % 4 >= 2) std::swap(factors[0], factors[1]);
            signal = dense_ ? denseBlock(&lines_[4 * block], signal, factors)
                            : sparseBlock(&lines_[2 * block], signal, factors);
        }
        return signal;
    }

private:
    Complex sparseBlock(PlainLine* lines, Complex x, std::array<double, 2> factors) const {
        const Complex y(lines[0].delayed, lines[1].delayed);
        // x and y become the output and w through an orthogonal matrix, and the coupling has
        // magnitude 1, so the energy of w and the output together equals that of x and y.
        const Complex w = (k_ * x - s_ * y) * coupling_;
        lines[0].exchange(w.real(), factors[0]);
        lines[1].exchange(w.imag(), factors[1]);
        return s_ * x + k_ * y;
    }

    Complex denseBlock(PlainLine* lines, Complex x, std::array<double, 2> factors) const {
        const Complex outer(lines[0].delayed, lines[2].delayed);
        const Complex inner(lines[1].delayed, lines[3].delayed);
        const std::array w{-s_ * s_ * outer + k_ * inner + s_ * k_ * x, -s_ * k_ * outer - s_ * inner + k_ * k_ * x};
        for (std::size_t line = 0; line < 2; ++line) {
            lines[line].exchange((w[line] * coupling_).real(), factors[line]);
            lines[line + 2].exchange((w[line] * coupling_).imag(), factors[line]);
        }
        return s_ * x + k_ * outer;
    }

    bool dense_;
    double s_;
    double k_;
    Complex coupling_ = std::polar(1.0, 0.02);
    std::vector<PlainLine> lines_;
    std::array<double, 2> ratesHz_{0.5, 0.714285};
    std::array<double, 2> angles_{};
    std::uint32_t random_ = 2654289788;
    int frame_ = 0;
};

class DiffuserSet : public testing::TestWithParam<bool> {};

INSTANTIATE_TEST_SUITE_P(SparseAndDense, DiffuserSet, testing::Bool());

TEST_P(DiffuserSet, SoundsLikeThePlainNetworkOnceAroundItsRing) {
    constexpr std::size_t frames = 72000;
    StereoSignal expected{sine(310, 48000, frames), sine(523, 48000, frames)};
    DSP::seedCounter = 1;
    const StereoSignal out =
        Rig({{Dense, GetParam()}, {Diffusion, 0.8f}, {Size, 1}, {Modulation, 1}}).run(expected.left, expected.right);

    PlainDiffuser plain(GetParam(), 0.8);
    // The loop overwrites `expected`, which is also its input, so the core has to be run before
    // it.
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const Complex signal = plain.process({expected.left[frame], expected.right[frame]});
        expected.left[frame] = static_cast<float>(signal.real());
        expected.right[frame] = static_cast<float>(signal.imag());
    }
    EXPECT_LT(largestDifference(out.left, expected.left), 2e-3);
    EXPECT_LT(largestDifference(out.right, expected.right), 2e-3);
}

TEST_P(DiffuserSet, ShortestLinesCrossTheEndOfTheRingWithoutAClick) {
    Rig rig({{Dense, GetParam()}, {Diffusion, 1}, {Size, 0}});
    const Signal out = rig.run(sine(480, 48000, 100000)).left;
    // 480 Hz repeats every 100 frames, so a steady output matches itself 100 frames earlier, and a
    // click would not.
    EXPECT_LT(largestDifference(std::span(out).last(70000), std::span(out).subspan(29900, 70000)), 1e-4);
}

TEST_P(DiffuserSet, SoundsTheSameWhereverItsRunsAreCutShort) {
    constexpr std::size_t stretch = 21;
    const auto play = [](bool interrupted) {
        DSP::seedCounter = 1;
        Rig rig({{Dense, GetParam()}, {Diffusion, 0.8f}, {Size, 0.5f}, {Modulation, 1}});
        const Signal input = sine(310, 48000, 30000);
        Signal out;
        for (const float sample : input) {
            // Giving the size the value it already has alters no setting but cuts the run short,
            // here every 21 frames.
            if (interrupted && out.size() % stretch == 0) rig->setParameter(Size, 0.5f);
            out.push_back(rig->processFrame({sample, -sample}).left);
        }
        return out;
    };
    EXPECT_LT(largestDifference(play(true), play(false)), 1e-5);
}

TEST_P(DiffuserSet, IsTransparentWithoutDiffusionAndKeepsTheEnergyWithIt) {
    const Signal input = noise(2000, 1);
    Rig rig({{Dense, GetParam()}, {Diffusion, 0}, {Size, 1}});
    EXPECT_LT(largestDifference(rig.run(input).left, input), 1e-6);

    rig->setParameter(Diffusion, 1);
    rig->setParameter(Dense, GetParam());
    // With `k_` at 0, as in the plain network, the noise above never enters the lines, so only the
    // impulse's energy of 1 is left to count.
    const StereoSignal response = rig.run(impulse(144000), Signal(144000));
    EXPECT_NEAR(energyOf(response.left) + energyOf(response.right), 1, 1e-3);
    EXPECT_LT(peakOf(response.left), 0.2);
}

} // namespace
} // namespace QV::TEST
