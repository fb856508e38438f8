#pragma once

#include "dsp/AlignedFloatVector.h"
#include "dsp/Vectors.h"
#include "dsp/blocks/Interpolation.h"

#include <array>
#include <span>

namespace QV::DSP {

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

    /// Where a line is read, worked out apart from the read itself: a run's reads can then overlap in the processor
    /// while each waits for its samples, rather than each wait for its own lengths first.
    template <typename Frames>
    struct Tap {
        Frames fractions; ///< The lengths themselves where `oldest` is `split`.
        int oldest;
    };
    static constexpr int split = -1;

    /// `factors` are the line's length as a share of its longest.
    template <typename Frames>
    Tap<Frames> locate(std::size_t line, Frames factors) const {
        const Frames lengths = longest_[line] * factors;
        const int head = position_ + heads_[line];
        if constexpr (std::is_same_v<Frames, float>) {
            return tapAt(head, lengths);
        } else {
            // Lengths move slowly, so the frames' taps nearly always lie side by side.
            const auto whole = static_cast<int>(lengths[0]);
            if (whole != static_cast<int>(lengths[laneCountOf<Frames> - 1])) [[unlikely]]
                return {lengths, split};
            return {lengths - static_cast<float>(whole), wrap(head - 1 - whole)};
        }
    }

    template <typename Frames>
    Frames read(std::size_t line, const Tap<Frames>& tap) const {
        if constexpr (!std::is_same_v<Frames, float>) {
            if (tap.oldest == split) [[unlikely]] {
                std::array<float, laneCountOf<Frames>> samples;
                store(samples.data(), tap.fractions);
                const int head = position_ + heads_[line];
                for (int frame = 0; float& sample : samples)
                    sample = read(line, tapAt(head + frame++, sample));
                return load<Frames>(samples.data());
            }
        }
        return interpolate(&ring_[tap.oldest], tap.fractions);
    }

    template <typename Frames>
    void write(std::size_t line, Frames samples) {
        const int first = wrap(position_ + heads_[line]);
        store(&ring_[first], samples);
        if (first < overhang || first > ringSize - overhang) [[unlikely]]
            mirror(first, laneCountOf<Frames>);
    }

    /// After all lines have been written.
    void advance(int frames) { position_ = wrap(position_ + frames); }

private:
    /// The ring's first samples stand again behind its end, so that no read or write has to wrap.
    static constexpr int overhang = laneCountOf<Float8> + margin;

    static int wrap(int position) { return position & (ringSize - 1); }

    static Tap<float> tapAt(int head, float length) {
        const auto whole = static_cast<int>(length);
        return {length - static_cast<float>(whole), wrap(head - 1 - whole)};
    }

    template <typename Frames>
    static Frames interpolate(const float* oldest, Frames fractions) {
        return catmullRom(load<Frames>(oldest + 3), load<Frames>(oldest + 2), load<Frames>(oldest + 1),
                          load<Frames>(oldest), fractions);
    }

    void mirror(int first, int count);

    int position_ = 0;
    std::array<int, maxLines> heads_{}; ///< Where each line is written, from `position_`.
    std::array<float, maxLines> longest_{};
    AlignedFloatVector ring_ = AlignedFloatVector(ringSize + overhang);
};

} // namespace QV::DSP
