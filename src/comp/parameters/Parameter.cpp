/*
 * Carries a parameter's value between the doubles of the base class, the 0..1 scale, the DSP
 * object and the two saved forms. The base class decides when a value moves; the overrides here
 * only convert it for one type. Writes reach the DSP as a normalised float that the adaptor turns
 * back into a T, and reads return the same way.
 */
#include "fxf/comp/parameters/Parameter.h"

#include "fxf/comp/Component.h"
#include "fxf/db/value/PresetValue.h"
#include "gp/storage/Stream.h"

#include <algorithm>
#include <limits>
#include <type_traits>

namespace QV::FXF::COMP {

namespace {

/// The kind of tree value that stores a T.
template <ParameterType T>
using Stored =
    std::conditional_t<std::same_as<T, float>, double, std::conditional_t<std::same_as<T, int>, std::int64_t, bool>>;

} // namespace

template <ParameterType T>
Parameter<T>::Parameter(const ParameterDescription& description, ValueAdaptor<T>& adaptor, Component& owner)
    : ParameterBase(description, owner, std::same_as<T, float> ? 0.5 : 0.0), adaptor_(adaptor) {}

template <ParameterType T>
void Parameter<T>::applyToDsp(float normalized) {
    adaptor_.setOnDsp(owner().audio()->dspObject(), adaptor_.fromNormalized(normalized), !description().cacheOnly);
}

template <ParameterType T>
float Parameter<T>::readFromDsp() const {
    // Passing through toNormalized keeps a DSP value outside the range within 0..1.
    return toNormalized(adaptor_.valueOnDsp(owner().audio()->dspObject()));
}

template <ParameterType T>
float Parameter<T>::toNormalized(double value) const {
    constexpr double limit = std::numeric_limits<int>::max();
    // The clamp comes before the cast, since converting a double beyond int's range is undefined:
    // 3e9 becomes 2147483647 first.
    const float normalized = adaptor_.toNormalized(toParameterType<T>(std::clamp(value, -limit, limit)));
    // Written so that -0 and NaN come out as 0.
    return normalized > 0 ? std::min(normalized, 1.0f) : 0.0f;
}

template <ParameterType T>
DB::PresetValue Parameter<T>::toPresetValue(double value) const {
    return static_cast<Stored<T>>(value);
}

template <ParameterType T>
std::optional<double> Parameter<T>::fromPresetValue(const DB::PresetValue& stored) const {
    const auto* payload = stored.getIf<Stored<T>>();
    // A value of another kind is refused, not converted, so loadState leaves the parameter
    // unchanged.
    if (!payload) return std::nullopt;
    return static_cast<double>(*payload);
}

template <ParameterType T>
void Parameter<T>::writeValue(GP::Stream& stream, double value) const {
    if constexpr (std::same_as<T, float>) {
        stream.writeFloat(static_cast<float>(value));
    } else if constexpr (std::same_as<T, int>) {
        stream.writeInt32(static_cast<std::int32_t>(value));
    } else {
        stream.writeUInt8(value != 0);
    }
}

template <ParameterType T>
double Parameter<T>::readValue(GP::Stream& stream) const {
    // Must consume exactly what writeValue emits, since skipState also relies on it to reach the
    // next parameter.
    if constexpr (std::same_as<T, float>) {
        return stream.readFloat();
    } else if constexpr (std::same_as<T, int>) {
        return stream.readInt32();
    } else {
        return stream.readUInt8() != 0;
    }
}

// The header declares these extern, so a further type needs a line in both places.
template class Parameter<float>;
template class Parameter<bool>;
template class Parameter<int>;

} // namespace QV::FXF::COMP
