#pragma once

#include "fxf/qt/parameters/ParameterBridgeQt.h"

#include <utility>

namespace QV::FXF::COMP {

/// Keeps the value that the QML object `UI` shows. It reads its parameter as a `Value` and shows that as a `Shown`.
///
/// `UI` supplies the signals and `emitValueSignals`; where the two forms differ it also hides `toShown` and `toValue`.
template <typename UI, ParameterType Value, typename Shown = Value>
class QParameterUIBase : public ParameterBridgeQt {
public:
    Shown value() const { return value_; }
    Shown valueDefault() const { return shown(&ParameterBase::getDefault<Value>); }
    Shown valuePreset() const { return shown(&ParameterBase::getLoadedOrDefault<Value>); }
    Shown minimumValue() const { return Shown(0); }
    Shown maximumValue() const { return Shown(1); }

protected:
    using ParameterBridgeQt::ParameterBridgeQt;

    Shown toShown(Value value) const { return value; }
    Value toValue(Shown shown) const { return shown; }

    /// For the constructor of `UI`, whose conversions this class cannot call any earlier.
    void takeInitialValue() { value_ = shown(&ParameterBase::getValue<Value>); }

    void write(Shown shown) {
        edit([&](ParameterBase& parameter) { parameter.setValue(self().toValue(shown)); });
    }
    void writeNormalized(float normalized) {
        edit([&](ParameterBase& parameter) { parameter.setNormalizedValue(normalized); });
    }

private:
    UI& self() { return static_cast<UI&>(*this); }
    const UI& self() const { return static_cast<const UI&>(*this); }

    Shown shown(Value (ParameterBase::*getter)() const) const {
        return self().toShown(read([=](const ParameterBase& parameter) { return (parameter.*getter)(); }));
    }

    void updateFromParameter() final {
        const Shown now = shown(&ParameterBase::getValue<Value>);
        if (std::exchange(value_, now) != now) self().emitValueSignals();
    }
    void emitAutomationIDChanged() final { self().onAutomationIDChanged(); }
    void emitTouchedChanged() final { self().onTouchedChanged(); }

    Shown value_{};
};

} // namespace QV::FXF::COMP
