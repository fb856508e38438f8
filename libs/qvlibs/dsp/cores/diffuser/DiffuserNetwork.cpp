/*
 * Works out what eight chained stereo all-pass blocks sound like from their delay lines, then
 * writes new input into those lines. Reading sums the echoes and leaves each block's line outputs
 * in `outer_` and `inner_`, and feeding needs exactly those outputs, so a read has to come before
 * its feed. The sine and cosine of one angle set the balance between passing straight through and
 * going by way of the lines. Both directions run on templates that take either one frame or eight
 * side by side.
 */
#include "dsp/cores/diffuser/DiffuserNetwork.h"

#include "dsp/HotPath.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace QV::DSP {
namespace {

// All lengths are primes, so that the lines' echoes do not coincide. A block is a row.
constexpr std::array sparseLengths{
    577,  587,  // left, right
    653,  643,  //
    811,  821,  //
    1103, 1087, //
    1823, 1861, //
    2297, 2293, //
    2791, 2797, //
    3739, 3733, //
};

// The columns keep the order in which `readBlocks` and `feedLines` number a block's four lines:
// outer pair first, then inner pair.
constexpr std::array denseLengths{
    577,  587,  859,  857,  // outer left and right, inner left and right
    643,  647,  977,  971,  //
    877,  881,  1301, 1297, //
    1019, 1033, 1531, 1523, //
    1823, 1831, 2711, 2707, //
    2293, 2309, 3389, 3371, //
    3541, 3547, 2377, 2371, //
    3823, 3833, 2579, 2557, //
};

// The sum starts from one margin per line, so the ring has to hold all lengths and margins
// together. The shortest line must also stay long enough at the smallest factor: 577 * 0.04 leaves
// about 23 samples.
constexpr bool suitsTheLines(std::span<const int> lengths) {
    const int margins = static_cast<int>(lengths.size()) * DiffuserLines::margin;
    return std::accumulate(lengths.begin(), lengths.end(), margins) <= DiffuserLines::ringSize &&
           std::ranges::min(lengths) * DiffuserNetwork::smallestFactor >= DiffuserLines::shortestLength;
}
static_assert(suitsTheLines(sparseLengths) && suitsTheLines(denseLengths));

// With `float` this holds one frame, with `Float8` a whole run, so the same arithmetic serves
// both.
template <typename Frames>
struct Sides {
    Frames left{};
    Frames right{};

    static Sides from(const DiffuserNetwork::StereoRun& run, int first) {
        return {load<Frames>(&run.left[first]), load<Frames>(&run.right[first])};
    }

    // Writes from the start of the run, so a single frame lands at index 0 and the other entries
    // keep their old values.
    void storeIn(DiffuserNetwork::StereoRun& run) const {
        storeSamples(run.left.data(), left);
        storeSamples(run.right.data(), right);
    }

    /// Rotated by 0.02 radians.
    Sides coupled() const {
        // The squares of the two add up to 1, so the coupling moves energy between the sides
        // without adding any.
        constexpr float cosine = 0.9998000264f;
        constexpr float sine = 0.019998666f;
        return {cosine * left - sine * right, sine * left + cosine * right};
    }

    friend Sides operator*(float gain, const Sides& sides) { return {gain * sides.left, gain * sides.right}; }
    friend Sides operator+(const Sides& a, const Sides& b) { return {a.left + b.left, a.right + b.right}; }
    friend Sides operator-(const Sides& a, const Sides& b) { return {a.left - b.left, a.right - b.right}; }
};

/// Of eight lines in a row, from `first` on, the waves at `frame` and the depths that they swing with: as
/// `readBlocks` hands them out.
struct WavesOfEight {
    Float8 waves;
    Float8 depths;

    WavesOfEight(const DiffuserNetwork::Swing& swing, std::size_t first, std::size_t frame, bool dense) {
        const float d = swing.depth;
        const std::size_t half = first / (dense ? 16 : 8);
        const float s = swing.sines[half][frame];
        const float c = swing.cosines[half][frame];
        if (dense) {
            // Two blocks, each with its first factor twice and then its second; the second pair of blocks trades.
            waves = first % 16 == 0 ? Float8{s, s, c, c, s, s, c, c} : Float8{c, c, s, s, c, c, s, s};
            depths = Float8{d, d, d, d, -d, -d, -d, -d};
        } else {
            // Four blocks, each with its first factor and then its second; the last two trade.
            waves = Float8{s, c, s, c, c, s, c, s};
            depths = Float8{d, d, -d, -d, d, d, -d, -d};
        }
    }
};

} // namespace

void DiffuserNetwork::setDense(bool dense) {
    dense_ = dense;
    dense ? lines_.arrange(denseLengths) : lines_.arrange(sparseLengths);
}

void DiffuserNetwork::setAngle(float radians) {
    sine_ = std::sin(radians);
    cosine_ = std::cos(radians);
    // Each block passes its input on times the sine, so the direct path carries its eighth power:
    // a sine of 0.5 leaves about 0.004.
    directGain_ = static_cast<float>(std::pow(sine_, blockCount));
}

/// Hands each line its factors, block by block, and sums the echoes.
template <bool dense, typename Frames, typename Read>
void DiffuserNetwork::readBlocks(const Swing& swing, Read read) {
    Sides<Frames> echoes;
    for (std::size_t block = 0; block < blockCount; ++block) {
        // Every other block swings against its neighbour, and every other pair trades sine for cosine.
        const float depth = block % 2 == 0 ? swing.depth : -swing.depth;
        const Run& sines = swing.sines[block / 4];
        const Run& cosines = swing.cosines[block / 4];
        const bool traded = block % 4 >= 2;
        const Frames first = swing.base + depth * load<Frames>((traded ? cosines : sines).data());
        const Frames second = swing.base + depth * load<Frames>((traded ? sines : cosines).data());

        const std::size_t line = block * (dense ? 4 : 2);
        // In the sparse set the two sides swing with different factors. In the dense set they
        // share one, and the inner pair takes the other.
        const Sides<Frames> outer{read(line, first), read(line + 1, dense ? first : second)};
        outer.storeIn(outer_[block]);
        if constexpr (dense) Sides<Frames>{read(line + 2, second), read(line + 3, second)}.storeIn(inner_[block]);
        // The same step as `signal` takes in `feedLines`, but started from silence. What the input
        // adds on top is `directGain_` times itself.
        echoes = sine_ * echoes + cosine_ * outer;
    }
    echoes.storeIn(echoes_);
}

/// All lines are located before any is read.
template <bool dense>
void DiffuserNetwork::readRun(const Swing& swing) {
    constexpr std::size_t lastFrame = runLength - 1;
    alignas(32) std::array<int, DiffuserLines::maxLines> oldest;
    alignas(32) std::array<float, DiffuserLines::maxLines> wholes;
    // Takes eight lines per pass, two passes for the sparse set and four for the dense one. Each
    // line is located from its factors at the first and last frame of the run, and these must
    // match what `readBlocks` passes for the same line.
    for (std::size_t first = 0; first < blockCount * (dense ? 4 : 2); first += laneCountOf<Float8>) {
        const WavesOfEight atFirst(swing, first, 0, dense);
        const WavesOfEight atLast(swing, first, lastFrame, dense);
        const DiffuserLines::Located<Float8> located = lines_.locate(first, swing.base + atFirst.depths * atFirst.waves,
                                                                     swing.base + atLast.depths * atLast.waves);
        std::memcpy(&oldest[first], &located.oldest, sizeof located.oldest);
        store(&wholes[first], located.wholes);
    }
    readBlocks<dense, Float8>(swing, [&](std::size_t line, Float8 factors) {
        return lines_.read(line, factors, oldest[line], wholes[line]);
    });
}

template <typename Frames>
void DiffuserNetwork::feedLines(const StereoRun& inputs, int first) {
    const float sine = sine_;
    const float cosine = cosine_;
    std::size_t line = 0;
    const auto writePair = [&](const Sides<Frames>& sides) {
        const Sides<Frames> coupled = sides.coupled();
        lines_.write(line++, coupled.left);
        lines_.write(line++, coupled.right);
    };

    auto signal = Sides<Frames>::from(inputs, first);
    for (std::size_t block = 0; block < blockCount; ++block) {
        const auto outer = Sides<Frames>::from(outer_[block], first);
        // Signal and line output are rotated together, which keeps their energy. With sine 0.6,
        // cosine 0.8, signal 1 and silent lines, 0.8 goes into the block and 0.6 passes on, and
        // 0.64 + 0.36 = 1.
        const auto intoBlock = cosine * signal - sine * outer;
        signal = sine * signal + cosine * outer;
        if (dense_) {
            const auto inner = Sides<Frames>::from(inner_[block], first);
            // The inner all-pass sits in front of the outer lines: they get its output, while the
            // inner lines get its remainder. The outer pair must be written first, because `line`
            // counts up with each write.
            writePair(sine * intoBlock + cosine * inner);
            writePair(cosine * intoBlock - sine * inner);
        } else {
            writePair(intoBlock);
        }
    }
    // Moves on only after every line has its samples, so that all of them are written at the same
    // position.
    lines_.advance(laneCountOf<Frames>);
}

VANTREL_HOT_PATH void DiffuserNetwork::read(const Swing& swing, int frames) {
    const auto readFrame = [this](std::size_t line, float factor) { return lines_.read(line, factor); };
    if (dense_) {
        if (frames == runLength) return readRun<true>(swing);
        return readBlocks<true, float>(swing, readFrame);
    }
    if (frames == runLength) return readRun<false>(swing);
    readBlocks<false, float>(swing, readFrame);
}

VANTREL_HOT_PATH void DiffuserNetwork::feed(const StereoRun& inputs, int frames) {
    if (frames == runLength) return feedLines<Float8>(inputs, 0);
    // A run that was read whole may be fed in part: frame by frame, each takes its own entry of
    // the stored outputs and advances the lines by one.
    for (int frame = 0; frame < frames; ++frame)
        feedLines<float>(inputs, frame);
}

} // namespace QV::DSP
