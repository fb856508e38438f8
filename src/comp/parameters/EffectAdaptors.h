#pragma once

#include "fxf/comp/parameters/ValueAdaptor.h"

/// The ways to bind a parameter to a product's DSP object, `Effect`: by a core parameter id (the `Idx` forms) or by
/// member functions.
namespace QV::FXF::COMP {

/// Writes through a setter and remembers the value itself.
template <typename Effect, auto setter, ParameterType T = float>
class EffectValueChangeAdaptor final : public ValueAdaptor<T> {
public:
    void setOnDsp(DSP::EffectBase& dsp, T value, bool apply) override {
        cached_ = value;
        if (apply) (static_cast<Effect&>(dsp).*setter)(value);
    }
    T valueOnDsp(const DSP::EffectBase&) const override { return cached_; }

private:
    T cached_{};
};

/// Writes through a setter and asks a getter.
template <typename Effect, auto setter, auto getter>
class EffectValueChangeAdaptorDouble final : public ValueAdaptor<float> {
public:
    void setOnDsp(DSP::EffectBase& dsp, float value, bool apply) override {
        if (apply) (static_cast<Effect&>(dsp).*setter)(value);
    }
    float valueOnDsp(const DSP::EffectBase& dsp) const override { return (static_cast<const Effect&>(dsp).*getter)(); }
};

/// Only asks a getter.
template <typename Effect, auto getter>
class EffectGetValueAdaptor final : public ValueAdaptor<float> {
public:
    void setOnDsp(DSP::EffectBase&, float, bool) override {}
    float valueOnDsp(const DSP::EffectBase& dsp) const override { return (static_cast<const Effect&>(dsp).*getter)(); }
    DspBinding binding() const override { return DspBinding::ReadOnly; }
};

/// Writes a core parameter and remembers the value itself.
template <typename Effect, auto id>
class EffectValueChangeAdaptorIdx final : public ValueAdaptor<float> {
public:
    void setOnDsp(DSP::EffectBase& dsp, float value, bool apply) override {
        cached_ = value;
        if (apply) static_cast<Effect&>(dsp).setParameter(id, value);
    }
    float valueOnDsp(const DSP::EffectBase&) const override { return cached_; }

private:
    float cached_ = 0;
};

/// Writes a core parameter and follows what the core makes of it.
template <typename Effect, auto id>
class EffectValueChangeAdaptorDoubleIdx final : public ValueAdaptor<float> {
public:
    void setOnDsp(DSP::EffectBase& dsp, float value, bool apply) override {
        if (apply) static_cast<Effect&>(dsp).setParameter(id, value);
    }
    float valueOnDsp(const DSP::EffectBase& dsp) const override {
        return static_cast<const Effect&>(dsp).getParameter(id);
    }
    DspBinding binding() const override { return DspBinding::ReadBack; }
};

/// Only reads a core parameter.
template <typename Effect, auto id>
class EffectGetValueAdaptorIdx final : public ValueAdaptor<float> {
public:
    void setOnDsp(DSP::EffectBase&, float, bool) override {}
    float valueOnDsp(const DSP::EffectBase& dsp) const override {
        return static_cast<const Effect&>(dsp).getParameter(id);
    }
    DspBinding binding() const override { return DspBinding::ReadOnly; }
};

/// A switch that the audio part itself obeys: while it is on, blocks pass by the DSP object.
class EffectVST3BypassValueAdaptor final : public ValueAdaptor<bool> {
public:
    void setOnDsp(DSP::EffectBase&, bool value, bool) override { cached_ = value; }
    bool valueOnDsp(const DSP::EffectBase&) const override { return cached_; }

private:
    bool cached_ = false;
};

} // namespace QV::FXF::COMP
