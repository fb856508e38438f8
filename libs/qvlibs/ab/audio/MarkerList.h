#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace QV::AB {

struct Marker {
    std::int32_t position = 0; ///< frame within the block
    std::int32_t value = 0;    ///< a number of samples

    bool operator==(const Marker&) const = default;
};

/// Up to 16 marks on an audio block. Their values and the stamp count samples, so they follow a change of rate.
class MarkerList {
public:
    static constexpr std::size_t capacity = 16;

    std::span<const Marker> entries() const { return std::span(entries_).first(size_); }
    double stamp() const { return stamp_; }
    void setStamp(double stamp) { stamp_ = stamp; }

    /// False when the list is full.
    bool add(Marker marker);

    /// The markers from position `first` to `last` inclusive, moved by `shift` frames and at `rateRatio` times the
    /// rate. Values are worked out in single precision.
    MarkerList excerpt(std::int64_t first, std::int64_t last, std::int64_t shift, float rateRatio) const;

private:
    std::array<Marker, capacity> entries_{};
    std::size_t size_ = 0;
    double stamp_ = 0;
};

} // namespace QV::AB
