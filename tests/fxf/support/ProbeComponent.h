/*
 * Builds a small component whose parameters differ in how they are stored, shown and passed on, so
 * that tests can watch each path. Probe creates the Audio part, which ties identifiers to
 * adaptors, and most of these lead to the Effect. The effect notes each write and keeps the
 * resulting value, while the count stays inside its own adaptor and leaves no trace in the effect.
 */
#pragma once

#include "dsp/effect/EffectBase.h"
#include "fxf/comp/Component.h"
#include "fxf/comp/ComponentAudio.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

/// The smallest product that has every kind of parameter, over a DSP object that notes what reaches it.
namespace QV::TEST::PROBE {

using namespace FXF::COMP;

enum Id { Gain, Tone, Cached, Level, idCount };

/// Multiplies by the gain, and holds its tone to three quarters at most.
class Effect : public DSP::EffectBase {
public:
    void setParameter(Id id, float value) {
        writes.emplace_back(id, value);
        // The limit applies after the write is noted, so 0.9 sent to Tone is recorded as 0.9 but
        // reads back as 0.75.
        values[id] = id == Tone ? std::min(value, 0.75f) : value;
    }
    float getParameter(Id id) const { return values[id]; }
    void processCore(const float* const* inputs, float* const* outputs, int frames) {
        // Works on the first channel alone, and since the values start at zero the output is
        // silent until a gain arrives.
        for (int i = 0; i < frames; ++i)
            outputs[0][i] = inputs[0][i] * values[Gain];
    }
    void controlTick() {}
    void reset() override { ++resets; }

    std::array<float, idCount> values{};
    std::vector<std::pair<Id, float>> writes;
    int resets = 0;

private:
    bool onInit() override { return true; }
    void onRelease() override {}
    void onPrepare(float, int, int) override {}
    void onActivate(bool) override {}
    void onDeactivate(bool) override {}
};

class CountAdaptor final : public ValueAdaptor<int> {
public:
    // Five steps, 0 to 4, spread over 0 to 1: a count of 3 gives 0.75, and 0.75 * 4 gives 3 again.
    // The divisor must stay one below the numValues of "N".
    float toNormalized(int value) const override { return static_cast<float>(value) / 4; }
    int fromNormalized(float normalized) const override { return toParameterType<int>(normalized * 4); }
    // Ignores the effect it is given, so a change of count can't be found in Effect::writes.
    void setOnDsp(DSP::EffectBase&, int value, bool) override { value_ = value; }
    int valueOnDsp(const DSP::EffectBase&) const override { return value_; }

private:
    int value_ = 0;
};

class Audio final : public ComponentAudio<Effect> {
public:
    Audio(Component& component, AB::InterfaceBase& host) : ComponentAudio(component, host, 4) {}

    using ComponentAudio::effect;
    using ComponentAudio::showToHost;

    // Set this to an identifier before a load to have that parameter passed over, whatever the
    // state mode.
    std::string skipped;

private:
    void createParameters() override {
        addParameter({.identifier = "G", .name = "Gain"}, gain_);
        addParameter({.identifier = "T", .name = "Tone"}, tone_);
        addParameter({.identifier = "B", .name = "Bypass", .isSwitch = true, .loadsFromPresets = false},
                     bypassAdaptor());
        addParameter(
            {.identifier = "N", .name = "Count", .formatter = formatCount, .numValues = 5, .exposeSteps = true},
            count_);
        addParameter({.identifier = "C", .name = "Cached", .persisted = false, .hostVisible = false, .cacheOnly = true},
                     cached_);
        addParameter({.identifier = "L", .name = "Level", .persisted = false, .hostVisible = false}, level_);
    }
    bool skipsParameterOnLoad(std::string_view identifier, StateMode) const override { return identifier == skipped; }
    static void formatCount(float value, std::string& text, const Component*) {
        // The cast cuts off the fraction rather than rounding, so 0.999 shows as "99%".
        text = std::to_string(static_cast<int>(value * 100)) + "%";
    }

    EffectValueChangeAdaptorIdx<Effect, Gain> gain_;
    EffectValueChangeAdaptorDoubleIdx<Effect, Tone> tone_;
    CountAdaptor count_;
    EffectValueChangeAdaptorIdx<Effect, Cached> cached_;
    EffectGetValueAdaptorIdx<Effect, Level> level_;
};

class Probe final : public Component {
public:
    Probe() : Component({100, 150}) {}

    const std::string& productName() const override { return name_; }
    // The cast holds because createAudio makes nothing but an Audio.
    Audio& part() const { return static_cast<Audio&>(*audio()); }
    // The result of the search is dereferenced unchecked, so the identifier must be one that
    // createParameters registers.
    ParameterBase& operator[](std::string_view identifier) const { return *audio()->findParameter(identifier); }

private:
    std::unique_ptr<IComponentAudio> createAudio(AB::InterfaceBase& host) override {
        return std::make_unique<Audio>(*this, host);
    }

    std::string name_ = "Probe";
};

} // namespace QV::TEST::PROBE
