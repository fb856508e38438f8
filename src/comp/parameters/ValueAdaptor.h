#pragma once

#include <cmath>
#include <concepts>

namespace QV::DSP {
class EffectBase;
}

namespace QV::FXF::COMP {

template <typename T>
concept ParameterType = std::same_as<T, float> || std::same_as<T, bool> || std::same_as<T, int>;

/// A number as a parameter of type T holds it: switches and integers round to the nearest, halves to even.
template <ParameterType T>
T toParameterType(double number) {
    return static_cast<T>(std::floating_point<T> ? number : std::nearbyint(number));
}

/// Between a parameter's value and its place in 0..1. Any thread.
template <ParameterType T>
class ValueConverter {
public:
    virtual ~ValueConverter() = default;

    virtual float toNormalized(T value) const { return static_cast<float>(value); }
    virtual T fromNormalized(float normalized) const { return toParameterType<T>(normalized); }
};

/// Whose word counts for a parameter's value.
enum class DspBinding {
    WriteOnly, ///< The DSP takes values as they are.
    ReadBack,  ///< The DSP may correct the value, also later and on its own.
    ReadOnly,  ///< A meter or an indicator.
};

/// Moves a parameter's value into the DSP object and reads the DSP's view back.
template <ParameterType T>
class ValueAdaptor : public ValueConverter<T> {
public:
    /// DSP side only, like `valueOnDsp`. Without `apply` the value must not reach the DSP.
    virtual void setOnDsp(DSP::EffectBase& dsp, T value, bool apply) = 0;
    virtual T valueOnDsp(const DSP::EffectBase& dsp) const = 0;

    virtual DspBinding binding() const { return DspBinding::WriteOnly; }
};

} // namespace QV::FXF::COMP
