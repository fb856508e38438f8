#pragma once

#include "fxf/comp/parameters/ParameterBase.h"

namespace QV::FXF::COMP {

/// What depends on a parameter's type: its conversions and its stored forms.
template <ParameterType T>
class Parameter final : public ParameterBase {
public:
    /// A float starts at 0.5 and the other types at 0. The adaptor must outlive the parameter.
    Parameter(const ParameterDescription& description, ValueAdaptor<T>& adaptor, Component& owner);

    bool isFloat() const override { return std::same_as<T, float>; }
    bool isInt() const override { return std::same_as<T, int>; }
    bool isBool() const override { return std::same_as<T, bool>; }
    double fromNormalized(float normalized) const override { return adaptor_.fromNormalized(normalized); }

private:
    void applyToDsp(float normalized) override;
    float readFromDsp() const override;
    DspBinding binding() const override { return adaptor_.binding(); }
    float toNormalized(double value) const override;
    DB::PresetValue toPresetValue(double value) const override;
    std::optional<double> fromPresetValue(const DB::PresetValue& stored) const override;
    void writeValue(GP::Stream& stream, double value) const override;
    double readValue(GP::Stream& stream) const override;

    ValueAdaptor<T>& adaptor_;
};

extern template class Parameter<float>;
extern template class Parameter<bool>;
extern template class Parameter<int>;

} // namespace QV::FXF::COMP
