#include "dsp/cores/Diffuser.h"

#include "dsp/tables/Seed.h"

#include <numeric>

namespace QV::DSP {
namespace {

// All lengths are primes, so that the lines' echoes do not coincide.

/// Two blocks to a row: left, right, left, right.
constexpr std::array<DiffuserLines::Lengths, 4> sparseLengths{{
    {577, 587, 653, 643},
    {811, 821, 1103, 1087},
    {1823, 1861, 2297, 2293},
    {2791, 2797, 3739, 3733},
}};

/// One block to a row: left outer, left inner, right outer, right inner.
constexpr std::array<DiffuserLines::Lengths, 8> denseLengths{{
    {577, 859, 587, 857},
    {643, 977, 647, 971},
    {877, 1301, 881, 1297},
    {1019, 1531, 1033, 1523},
    {1823, 2711, 1831, 2707},
    {2293, 3389, 2309, 3371},
    {3541, 2377, 3547, 2371},
    {3823, 2579, 3833, 2557},
}};

constexpr bool fitsTheRing(std::span<const DiffuserLines::Lengths> groups) {
    int samples = 0;
    for (const DiffuserLines::Lengths& lengths : groups)
        samples += std::accumulate(lengths.begin(), lengths.end(), 4 * DiffuserLines::margin);
    return samples <= DiffuserLines::ringSize;
}
static_assert(fitsTheRing(sparseLengths) && fitsTheRing(denseLengths));

constexpr float smallestSize = 0.05f;
constexpr float deepestSwing = 0.02f;
constexpr float flipSeconds = 0.25f;
constexpr double flipChance = 0.5;

// A rotation by 0.02 radians.
constexpr float couplingCos = 0.9998000264f;
constexpr float couplingSin = 0.019998666f;

StereoFrame coupled(StereoFrame frame) {
    return {couplingCos * frame.left - couplingSin * frame.right, couplingSin * frame.left + couplingCos * frame.right};
}

/// Couples the outer lines, and the inner ones.
Float4 coupled(Float4 lines) {
    return couplingCos * lines + Float4{-couplingSin, -couplingSin, couplingSin, couplingSin} * pick<2, 3, 0, 1>(lines);
}

} // namespace

Diffuser::Diffuser() : randomState_(nextSeed()) {
    lines_.arrange(sparseLengths);
    setParameter(Param::Size, 0);
}

bool Diffuser::prepare(float sampleRate, int) {
    sampleRate_ = sampleRate;
    flipReload_ = flipCountdown_ = static_cast<int>(sampleRate * flipSeconds);
    updateRates();
    for (QuadratureOscillator& oscillator : oscillators_)
        oscillator.restart();
    return true;
}

void Diffuser::reset() {
    lines_.clear();
    for (QuadratureOscillator& oscillator : oscillators_)
        oscillator.restart();
}

void Diffuser::applyParameter(Param param, float value) {
    switch (param) {
    case Param::Diffusion: {
        const float angle = std::numbers::pi_v<float> / 2 - value;
        sine_ = std::sin(angle);
        cosine_ = std::cos(angle);
        break;
    }
    case Param::Size:
        store(param, 0.95f * value + smallestSize);
        updateSwing();
        break;
    case Param::Modulation:
        updateSwing();
        updateRates();
        break;
    case Param::Dense:
        dense_ = value >= 0.5f;
        store(param, dense_);
        if (dense_)
            lines_.arrange(denseLengths);
        else
            lines_.arrange(sparseLengths);
        break;
    case Param::Count: break;
    }
}

void Diffuser::updateSwing() {
    depth_ = stored(Param::Size) * stored(Param::Modulation) * deepestSwing;
    base_ = stored(Param::Size) - depth_;
}

/// The deeper the swing, the slower. The rates are as 7 to 10.
void Diffuser::updateRates() {
    const double speed = 1 - stored(Param::Modulation);
    oscillators_[0].setFrequency(speed + 0.5, sampleRate_);
    oscillators_[1].setFrequency(speed * 1.42857 + 0.714285, sampleRate_);
}

void Diffuser::reverseAtRandom() {
    for (QuadratureOscillator& oscillator : oscillators_)
        if (nextRandom() < flipChance) oscillator.reverse();
}

/// Uniform in 0..1, from two steps of a linear congruential generator.
double Diffuser::nextRandom() {
    const auto step = [this] { return randomState_ = randomState_ * 435898247 + 382842987; };
    const double low = step();
    const double high = step();
    return (high * 0x1p32 + low) * 0x1p-64;
}

StereoFrame Diffuser::processFrame(StereoFrame in) {
    if (--flipCountdown_ <= 0) {
        flipCountdown_ = flipReload_;
        reverseAtRandom();
    }
    for (QuadratureOscillator& oscillator : oscillators_)
        oscillator.advance();
    lines_.beginFrame();
    return dense_ ? processDense(in) : processSparse(in);
}

StereoFrame Diffuser::processSparse(StereoFrame in) {
    StereoFrame signal = in;
    const auto lattice = [&](StereoFrame delayed) {
        const StereoFrame toLine = cosine_ * signal - sine_ * delayed;
        signal = sine_ * signal + cosine_ * delayed;
        return coupled(toLine);
    };
    const auto twoBlocks = [&](std::size_t group, Float4 swing) {
        const Float4 delayed = lines_.advance(group);
        const StereoFrame first = lattice({delayed[0], delayed[1]});
        const StereoFrame second = lattice({delayed[2], delayed[3]});
        lines_.put(group, Float4{first.left, first.right, second.left, second.right}, base_ + swing);
    };

    std::size_t group = 0;
    for (const QuadratureOscillator& oscillator : oscillators_) {
        const Float4 swing =
            depth_ * Float4{oscillator.sine(), oscillator.cosine(), -oscillator.sine(), -oscillator.cosine()};
        twoBlocks(group++, swing);
        twoBlocks(group++, pick<1, 0, 3, 2>(swing));
    }
    return signal;
}

StereoFrame Diffuser::processDense(StereoFrame in) {
    std::array<Float4, denseLengths.size()> factors;
    auto factor = factors.begin();
    for (const QuadratureOscillator& oscillator : oscillators_) {
        const Float4 swing =
            depth_ * Float4{oscillator.sine(), oscillator.cosine(), oscillator.sine(), oscillator.cosine()};
        for (const Float4 pair : {swing, pick<1, 0, 3, 2>(swing)}) {
            *factor++ = base_ + pair;
            *factor++ = base_ - pair;
        }
    }

    // In a loop of their own, the reads overlap one another.
    std::array<Float4, denseLengths.size()> delayed;
    for (std::size_t block = 0; block < delayed.size(); ++block)
        delayed[block] = lines_.advance(block);

    const float sine = sine_;
    const float cosine = cosine_;
    const Float4 fromOuter{sine, cosine, sine, cosine};
    const Float4 fromInner{cosine, -sine, cosine, -sine};
    Float4 signal = doubled(in);
    for (std::size_t block = 0; block < factors.size(); ++block) {
        const Float4 outer = pick<0, 0, 2, 2>(delayed[block]);
        const Float4 inner = pick<1, 1, 3, 3>(delayed[block]);
        const Float4 nested = cosine * signal - sine * outer;
        signal = sine * signal + cosine * outer;
        lines_.put(block, coupled(fromOuter * nested + fromInner * inner), factors[block]);
    }
    return {signal[0], signal[2]};
}

} // namespace QV::DSP
