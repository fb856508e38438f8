/*
 * Fills a bounded list of markers and cuts out a part of it for another position and rate.
 */
#include "ab/audio/MarkerList.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QV::AB {
namespace {

std::int32_t saturated(std::int64_t value) {
    using Limits = std::numeric_limits<std::int32_t>;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, Limits::min(), Limits::max()));
}

} // namespace

bool MarkerList::add(Marker marker) {
    if (size_ == capacity) return false;
    entries_[size_++] = marker;
    return true;
}

MarkerList MarkerList::excerpt(std::int64_t first, std::int64_t last, std::int64_t shift, float rateRatio) const {
    MarkerList result;
    result.stamp_ = stamp_ * rateRatio;
    for (const Marker& marker : entries()) {
        if (marker.position < first || marker.position > last) continue;
        const float value = static_cast<float>(marker.value) * rateRatio;
        // The answer of `add` can be ignored: the copy has the same capacity as its source, so it
        // cannot overflow. Clamping keeps a far shift from wrapping round.
        result.add({saturated(marker.position + shift), saturated(std::llrint(value))});
    }
    return result;
}

} // namespace QV::AB
