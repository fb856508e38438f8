#pragma once

#include "dsp/StereoFrame.h"
#include "dsp/Values.h"
#include "dsp/effect/IDSPCore.h"

#include <array>
#include <cstddef>

namespace QV::DSP {

/// What the effects inside the delay share: checked and remembered parameters, and blocks made of single frames.
///
/// The delay runs them inside its feedback loop, so `Core` does its work in a non-virtual
/// `StereoFrame processFrame(StereoFrame)`, valid between `prepare` and `release`. `ParamId` ends with `Count`.
template <typename Core, typename ParamId>
class SubCore : public FXPLUGIN::IDSPCore {
public:
    using Param = ParamId;

    void activate() override { inactive_ = false; }
    void deactivate() override { inactive_ = true; }
    void controlTick() override {}

    void process(const float* const* inputs, float* const* outputs, int frames) override {
        for (int frame = 0; frame < frames; ++frame) {
            const StereoFrame out = static_cast<Core*>(this)->processFrame({inputs[0][frame], inputs[1][frame]});
            outputs[0][frame] = out.left;
            outputs[1][frame] = out.right;
        }
    }

    void setParameter(Param param, float value) { setParameter(static_cast<std::uint32_t>(param), value); }
    float getParameter(Param param) const { return getParameter(static_cast<std::uint32_t>(param)); }

    void setParameter(std::uint32_t id, float value) final {
        const std::optional<float> checked = normalized(value);
        if (id >= values_.size() || !checked) return;
        values_[id] = *checked;
        applyParameter(static_cast<Param>(id), *checked);
    }

    float getParameter(std::uint32_t id) const final {
        return id < values_.size() ? readParameter(static_cast<Param>(id)) : 0;
    }

protected:
    /// Gets known ids and values within 0..1 only, already stored.
    virtual void applyParameter(Param param, float value) = 0;
    virtual float readParameter(Param param) const { return stored(param); }

    float stored(Param param) const { return values_[static_cast<std::size_t>(param)]; }
    void store(Param param, float value) { values_[static_cast<std::size_t>(param)] = value; }
    bool inactive() const { return inactive_; }

private:
    std::array<float, static_cast<std::size_t>(Param::Count)> values_{};
    bool inactive_ = true;
};

/// Which third of the knob a value lies in; an edge belongs to the lower one.
constexpr std::size_t thirdOf(float value) {
    return value <= 1.0f / 3 ? 0 : value <= 2.0f / 3 ? 1 : 2;
}

} // namespace QV::DSP
