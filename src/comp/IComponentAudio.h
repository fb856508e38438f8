#pragma once

#include "fxf/comp/StateMode.h"
#include "fxf/comp/parameters/ParameterBase.h"

#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace QV::AB {
class InterfaceBase;
struct ParameterInfo;
} // namespace QV::AB

namespace QV::FXF::COMP {

/// A component's audio part: it owns the parameters and the DSP object, and stands between them and the host.
///
/// Only the operations marked "DSP side" touch the DSP object. They must never overlap one another, or the delivery of
/// host time to `dspObject`; which thread runs them does not matter. Everything else may be called from any thread at
/// any time between `init` and `release`, and takes no lock: a value written there is seen at once by every reader and
/// by a save, and reaches the DSP, in order, with the next DSP-side call.
class IComponentAudio {
public:
    virtual ~IComponentAudio() = default;

    /// Creates the parameters and gives the DSP their defaults, without a word to the host.
    virtual bool init() = 0;
    virtual void release() = 0;
    virtual bool isInitialized() const = 0;

    virtual Component& component() const = 0;
    virtual AB::InterfaceBase& hostInterface() const = 0;

    /// DSP side.
    virtual DSP::EffectBase& dspObject() = 0;
    /// DSP side.
    virtual void setSampleRate(float sampleRate, int blockSize) = 0;
    /// DSP side, also at the start of every block. A stopped effect is reset first.
    virtual void activate(bool fade) = 0;
    /// DSP side.
    virtual void deactivate(bool fade) = 0;
    /// DSP side. Works in place, on at most one control block.
    virtual void process(int frames, std::span<float* const> channels) = 0;
    /// DSP side, after every control block.
    virtual void controlTick() = 0;

    /// Switches the effect on or off, without a fade, between two blocks.
    virtual void requestActive(bool active) = 0;
    /// Counts a request that is still waiting.
    virtual bool isInactive() const = 0;
    virtual int latency() const = 0;

    /// In creation order.
    virtual std::span<const std::unique_ptr<ParameterBase>> parameterList() const = 0;
    /// Ignores letter case.
    virtual ParameterBase* findParameter(std::string_view identifier) const = 0;
    virtual ParameterBase* parameterByHostIndex(int index) const = 0;
    virtual int hostIndexOf(const ParameterBase& parameter) const = 0;
    /// Keeps the caller's `nameLength`, and cuts the name to it. An unknown index leaves the record alone.
    virtual void getParameterInfo(int index, AB::ParameterInfo& info) const = 0;

    /// UI thread. False for a parameter that the host does not see. Gestures on one parameter may nest, and end at the
    /// host index at which they began.
    virtual bool beginEdit(const ParameterBase& parameter) = 0;
    virtual bool endEdit(const ParameterBase& parameter) = 0;
    /// Has the host read names, values and texts again; during a load, once at its end.
    virtual void requestHostUpdate() = 0;

    /// A state that is refused changes nothing.
    virtual bool loadParameters(const DB::PresetValueMap& state, StateMode mode) = 0;
    /// A load that answers false keeps the values that it had applied by then: `skipParametersInStream` first tells.
    virtual bool loadParametersFromStream(GP::Stream& stream, StateMode mode) = 0;
    /// Reads past what `loadParametersFromStream` would read, and answers what it would, without applying anything.
    virtual bool skipParametersInStream(GP::Stream& stream) = 0;
    /// Reads a preset's state in the stream form as that of the preset that the present sound came from, and applies
    /// none of it: its values become those that the controls return to. Answers whether the sound differs from it.
    /// Nothing when the stream fails, which may leave some values taken: `skipParametersInStream` first tells.
    virtual std::optional<bool> adoptPresetFromStream(GP::Stream& stream) = 0;
    virtual void saveParameters(DB::PresetValueMap& state, StateMode mode) = 0;
    virtual void saveParametersToStream(GP::Stream& stream, StateMode mode) = 0;

    /// Called by the parameters, on the thread that changes them, which may be the audio thread: a write from
    /// `ChangeSource::AudioThread` never waits.
    virtual void writeToDsp(ParameterBase& parameter, float normalized, ChangeSource source) = 0;
    virtual void rewriteToDsp(ParameterBase& parameter) = 0;
    /// The newest write of a joint parameter that waits for another writer's turn to run, if any. Any thread.
    virtual std::optional<float> leftBehindValue(const ParameterBase& parameter) const = 0;
    virtual bool parameterValueChanged(const ParameterBase& parameter) = 0;
    virtual void onParameterChanged(ParameterBase& parameter) = 0;
};

} // namespace QV::FXF::COMP
