#pragma once

#include "dsp/AlignedFloatVector.h"
#include "dsp/Vectors.h"
#include "dsp/blocks/Interpolation.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <span>

namespace QV::DSP {

/// As `store`, but through the samples' own type, so that the compiler knows that nothing else changes and keeps what
/// it has loaded: the ring's address, the places of the lines.
inline void storeSamples(float* at, float sample) {
    *at = sample;
}

inline void storeSamples(float* at, Float8 samples) {
    // A typedef, since clang lowers the alignment of an alias declaration's vector type only in this form.
    typedef float Unaligned __attribute__((vector_size(sizeof(Float8)), aligned(alignof(float))));
    *reinterpret_cast<Unaligned*>(at) = samples;
}

/// A diffuser's delay lines. They follow one another around a single ring.
///
/// `Frames` is `float` for the present frame, or `Float8` for it and the seven after it. Those are read before any of
/// them is written, so no line may be shorter than `shortestLength`.
class DiffuserLines {
public:
    static constexpr std::size_t maxLines = 32;
    static constexpr int ringSize = 1 << 16;

    /// Samples that a line takes up beyond its longest length, for the taps around the read point.
    static constexpr int margin = 4;
    static constexpr int shortestLength = laneCountOf<Float8> + margin;

    /// Lays out lines of these longest lengths, which must fit the ring with their margins, and silences them.
    void arrange(std::span<const int> lengths);
    void clear();

    /// Reads the present frame; `factor` is the line's length as a share of its longest.
    float read(std::size_t line, float factor) const { return tap(position_ + heads_[line], longest_[line] * factor); }

    /// Where as many lines in a row as `Lanes` has lanes are read for a run of `Float8` frames: the index of each one's
    /// oldest sample, or `apart` where the frames' taps do not lie side by side, and the whole part of its length.
    template <typename Lanes>
    struct Located {
        IntLanes<Lanes> oldest;
        Lanes wholes;
    };
    static constexpr int apart = -1;

    /// Locates such lines from `first` on, from their factors at the run's first frame and at its last. Worked out
    /// apart from the reads, several lines at once, so that the reads' waits for their samples can overlap.
    template <typename Lanes>
    Located<Lanes> locate(std::size_t first, Lanes firstFactors, Lanes lastFactors) const {
        using Ints = IntLanes<Lanes>;
        const auto longest = load<Lanes>(&longest_[first]);
        const Ints wholes = __builtin_convertvector(longest * firstFactors, Ints);
        const Ints lastWholes = __builtin_convertvector(longest * lastFactors, Ints);
        Ints heads;
        std::memcpy(&heads, &heads_[first], sizeof heads);
        const Ints oldest = (position_ + heads - 1 - wholes) & (ringSize - 1);
        // Lengths move slowly, so the frames' taps nearly always lie side by side.
        return {oldest | (wholes != lastWholes), __builtin_convertvector(wholes, Lanes)};
    }

    /// Reads a run of `Float8` frames at a line that `locate` has given.
    template <typename Frames>
    Frames read(std::size_t line, Frames factors, int oldest, float whole) const {
        __builtin_prefetch(&ring_[wrap(oldest + lookAhead)]);
        const Frames lengths = longest_[line] * factors;
        if (oldest == apart) [[unlikely]] {
            std::array<float, laneCountOf<Frames>> samples;
            store(samples.data(), lengths);
            const int head = position_ + heads_[line];
            for (int frame = 0; float& sample : samples)
                sample = tap(head + frame++, sample);
            return load<Frames>(samples.data());
        }
        return interpolate(&ring_[oldest], lengths - whole);
    }

    template <typename Frames>
    void write(std::size_t line, Frames samples) {
        storeSamples(&ring_[writes_[line]], samples);
        __builtin_prefetch(&ring_[wrap(writes_[line] + lookAhead)], 1);
    }

    /// After all lines have been written.
    void advance(int frames) {
        if (nearEnd_) [[unlikely]]
            mirrorWrites(frames);
        position_ = wrap(position_ + frames);
        placeWrites();
    }

private:
    /// A line's samples are in none of the nearer caches by the time it reads them or writes over them, and the
    /// processor's own prefetching does not keep up with so many lines: a run asks for what a run this far ahead will
    /// read and write.
    static constexpr int lookAhead = 24;

    /// The ring's first samples stand again behind its end, so that no read or write has to wrap.
    static constexpr int overhang = laneCountOf<Float8> + margin;

    static int wrap(int position) { return position & (ringSize - 1); }
    static bool nearEnd(int first) { return first < overhang || first > ringSize - overhang; }

    /// Works out where the lines are written next, eight at a time, and whether any of them needs `mirror`.
    void placeWrites() {
        Int8 inZone{};
        for (std::size_t first = 0; first < maxLines; first += laneCountOf<Int8>) {
            Int8 heads;
            std::memcpy(&heads, &heads_[first], sizeof heads);
            const Int8 writes = (position_ + heads) & (ringSize - 1);
            std::memcpy(&writes_[first], &writes, sizeof writes);
            inZone |= (writes < overhang) | (writes > ringSize - overhang);
        }
        std::array<std::uint64_t, sizeof inZone / sizeof(std::uint64_t)> parts;
        std::memcpy(parts.data(), &inZone, sizeof inZone);
        nearEnd_ = (parts[0] | parts[1] | parts[2] | parts[3]) != 0;
    }

    float tap(int head, float length) const {
        const auto whole = static_cast<int>(length);
        return interpolate(&ring_[wrap(head - 1 - whole)], length - static_cast<float>(whole));
    }

    template <typename Frames>
    static Frames interpolate(const float* oldest, Frames fractions) {
        return catmullRom(load<Frames>(oldest + 3), load<Frames>(oldest + 2), load<Frames>(oldest + 1),
                          load<Frames>(oldest), fractions);
    }

    void mirror(int first, int count);
    void mirrorWrites(int frames);

    int position_ = 0;
    std::size_t lineCount_ = 0;
    std::array<int, maxLines> heads_{}; ///< Where each line is written, from `position_`.
    std::array<float, maxLines> longest_{};
    std::array<int, maxLines> writes_{}; ///< Where each line is written next.
    bool nearEnd_ = false;
    AlignedFloatVector ring_ = AlignedFloatVector(ringSize + overhang);
};

} // namespace QV::DSP
