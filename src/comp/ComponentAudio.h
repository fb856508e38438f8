/*
 * Supplies the concrete DSP type to the untyped base: it creates the object, gives it to the base
 * to own, and answers the base's calls for a block and for a control tick.
 */
#pragma once

#include "fxf/comp/ComponentAudioBase.h"

namespace QV::FXF::COMP {

/// The audio part for one type of DSP object, an `IDSPCoreToEffectBaseAdapter`.
template <typename DspObject>
class ComponentAudio : public ComponentAudioBase {
protected:
    ComponentAudio(Component& component, AB::InterfaceBase& host, int hostParameterCount)
        : ComponentAudioBase(component, host, std::make_unique<DspObject>(), hostParameterCount) {}

    // The unchecked cast holds because the constructor made the object as a DspObject and the base
    // keeps that pointer const.
    DspObject& effect() { return static_cast<DspObject&>(dspObject()); }

private:
    void processDsp(int frames, std::span<float* const> channels) final {
        // Input and output are the same buffers, so the effect works in place.
        effect().processCore(channels.data(), channels.data(), frames);
    }
    void tickDsp() final { effect().controlTick(); }
};

} // namespace QV::FXF::COMP
