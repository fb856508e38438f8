/*
 * Fills the noise table from a generator with a fixed seed, so its contents repeat from run to
 * run.
 */
#include "dsp/tables/NoiseTable.h"

#include <cstdint>

namespace QV::DSP {

namespace {

/// L'Ecuyer's three-component Tausworthe generator.
class Taus88 {
public:
    // One seed serves all three components; it must be at least 16, or the masks in `next` can
    // leave a component stuck at zero.
    explicit Taus88(std::uint32_t seed) : s1_(seed), s2_(seed), s3_(seed) {}

    std::uint32_t next() {
        s1_ = ((s1_ & 0xFFFFFFFEu) << 12) ^ (((s1_ << 13) ^ s1_) >> 19);
        s2_ = ((s2_ & 0xFFFFFFF8u) << 4) ^ (((s2_ << 2) ^ s2_) >> 25);
        s3_ = ((s3_ & 0xFFFFFFF0u) << 17) ^ (((s3_ << 3) ^ s3_) >> 11);
        return s1_ ^ s2_ ^ s3_;
    }

private:
    std::uint32_t s1_;
    std::uint32_t s2_;
    std::uint32_t s3_;
};

} // namespace

AlignedFloatVector makeNoiseTable() {
    constexpr std::uint32_t seed = 1984;
    Taus88 generator(seed);
    AlignedFloatVector table;
    table.reserve(noiseTableSize);
    while (table.size() < noiseTableSize) {
        // The largest draws round up to 1.
        const float value = static_cast<float>(generator.next()) * 0x1p-32f;
        // Draws from 0xFFFFFF80 up become exactly 1; they are skipped and replaced by later ones.
        if (value < 1) table.push_back(value);
    }
    return table;
}

const AlignedFloatVector noiseTable = makeNoiseTable();

} // namespace QV::DSP
