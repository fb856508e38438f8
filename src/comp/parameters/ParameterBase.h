#pragma once

#include "fxf/comp/StateMode.h"
#include "fxf/comp/parameters/DspMailbox.h"
#include "fxf/comp/parameters/ValueAdaptor.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace QV::GP {
class Stream;
}

namespace QV::FXF::DB {
class PresetValue;
class PresetValueMap;
} // namespace QV::FXF::DB

namespace QV::FXF::COMP {

class Component;

/// Replaces `text` with what is shown for a normalised value. One that needs the component leaves the text alone
/// without it. Any thread.
using Formatter = void (*)(float value, std::string& text, const Component* component);

/// What never changes about a parameter. The texts must outlive it.
struct ParameterDescription {
    std::string_view identifier; ///< The key in every saved state.
    std::string_view name;
    Formatter formatter = nullptr;
    int numValues = 0;        ///< Of a stepped parameter; 0 for a continuous one.
    bool exposeSteps = false; ///< Tell the host of `numValues` too, and not only the editor.
    bool isSwitch = false;
    bool persisted = true;
    bool loadsFromPresets = true;
    bool hostVisible = true; ///< At first; the audio part may change that.
    bool cacheOnly = false;  ///< Values stay in the adaptor.
};

/// Only the editor's changes are reported to the host.
enum class ChangeSource {
    Editor,
    Host,
    AudioThread, ///< the host's, on a thread that may be processing audio and so must never wait
    State,
    Dsp,
};

/// One control of a component, as host, editor, presets and test keywords all see it.
///
/// Callable from any thread, without locks; setting and getting never allocate. A parameter does not touch the DSP
/// object on the caller's thread: see `DspMailbox`. Values of every type travel as doubles, are limited to the
/// parameter's range, and are ignored when they are NaN.
class ParameterBase : public DspMailbox::Slot {
public:
    static constexpr int noHostIndex = -1;

    Component& owner() const { return owner_; }
    const ParameterDescription& description() const { return description_; }
    std::string_view identifier() const { return description_.identifier; }
    std::string_view name() const { return description_.name; }
    int numValues() const { return description_.numValues; }
    bool isContinuous() const { return numValues() == 0; }
    int hostIndex() const;

    virtual bool isFloat() const = 0;
    virtual bool isInt() const = 0;
    virtual bool isBool() const = 0;

    /// Does nothing when both the parameter and the DSP hold the value already; for a host, a value that differs from
    /// theirs by no more than a host's text rounds, or that lies in the same step, counts as the same.
    void setValue(double value, ChangeSource source = ChangeSource::Editor);
    void setNormalizedValue(float normalized, ChangeSource source = ChangeSource::Editor);
    void setValueAndDefault(double value, ChangeSource source = ChangeSource::State);
    /// Sets the value and remembers it as the one that the present preset has.
    void setLoadedValue(double value, ChangeSource source = ChangeSource::State);
    /// For a sound that comes from no preset that can be found: the default stands in for the preset's value.
    void forgetLoadedValue() { hasLoadedValue_ = false; }

    /// An int is cut toward zero, and a bool is true from 0.5.
    template <ParameterType T>
    T getValue() const {
        return as<T>(value_);
    }
    template <ParameterType T>
    T getDefault() const {
        return as<T>(defaultValue_);
    }
    template <ParameterType T>
    T getLoadedOrDefault() const {
        return as<T>(loadedOrDefault());
    }

    /// The DSP's view, which counts writes that are still on their way, those that wait for another writer's turn
    /// included.
    float getNormalizedValue() const;
    /// The same without the writes that wait for another writer's turn: what the writer whose turn it is converts.
    float getPostedValue() const { return shownValue(); }
    float getDefaultNormalized() const { return toNormalized(defaultValue_); }
    float getLoadedOrDefaultNormalized() const { return toNormalized(loadedOrDefault()); }

    virtual double fromNormalized(float normalized) const = 0;

    /// Empty without a formatter.
    std::string displayText(float normalized) const;
    /// The normalised value that shows `text`, preferring the present one; see `valueShowing`. Nothing for a text that
    /// the parameter does not show, or without a formatter. Not on a thread that may be processing audio.
    std::optional<float> valueFromText(std::string_view text) const;

    /// These three write to the DSP and leave the parameter's own value as it is.
    void reapplyValue();
    void applyDefault();
    void applyLoadedOrDefault();

    /// Takes over a value that the DSP has changed, as a change that the host is not told of.
    void refreshFromDsp();
    /// The same, but only the editor learns of it.
    void adoptDspValue();

    /// The value for `saveState` or `writeState`. In preset mode it counts as the loaded value from now on.
    double valueToSave(StateMode mode);
    /// False, with nothing written, for a parameter that is not persisted.
    bool saveState(DB::PresetValueMap& record, double value) const;
    /// Whether `loadState` would take the record.
    bool acceptsState(const DB::PresetValueMap& record) const;
    /// False, with nothing changed, unless the record holds a "value" of the parameter's kind.
    bool loadState(const DB::PresetValueMap& record, StateMode mode);
    /// A parameter that is not persisted has no bytes in a stream.
    void writeState(GP::Stream& stream, double value) const;
    bool readState(GP::Stream& stream, StateMode mode);
    void skipState(GP::Stream& stream);
    /// Reads a value of the preset that the present sound came from, without applying it: it becomes the value that
    /// the controls return to. Answers whether the parameter or the DSP holds another, beyond the rounding of a host's
    /// text or the same step; nothing when the stream fails. A value that presets do not decide is only consumed.
    std::optional<bool> readPresetValue(GP::Stream& stream);

    /// UI thread. A bit of the change mask for one editor object; 0 when all are taken.
    std::uint32_t allocateBridgeBit();
    void releaseBridgeBit(std::uint32_t bit) { bridgeBits_ &= ~bit; }
    /// Whether the value has changed since this bit's owner last asked.
    bool takeChange(std::uint32_t bit) { return (changeMask_.fetch_and(~bit) & bit) != 0; }

protected:
    ParameterBase(const ParameterDescription& description, Component& owner, double initialValue);

private:
    static constexpr std::uint32_t allBits = ~std::uint32_t{0};

    template <ParameterType T>
    static T as(double value) {
        return static_cast<T>(std::same_as<T, bool> ? value >= 0.5 : value);
    }

    virtual DspBinding binding() const = 0;
    /// Within 0..1, whatever the value.
    virtual float toNormalized(double value) const = 0;
    virtual DB::PresetValue toPresetValue(double value) const = 0;
    virtual std::optional<double> fromPresetValue(const DB::PresetValue& stored) const = 0;
    virtual void writeValue(GP::Stream& stream, double value) const = 0;
    virtual double readValue(GP::Stream& stream) const = 0;

    bool followsDsp() const final { return binding() != DspBinding::WriteOnly; }

    double limited(double value) const { return fromNormalized(toNormalized(value)); }
    double loadedOrDefault() const { return hasLoadedValue_ ? loadedValue_ : defaultValue_; }
    std::optional<double> storedValue(const DB::PresetValueMap& record) const;
    double readDspValue() const { return fromNormalized(shownValue()); }
    /// The same once the writes that wait for another writer's turn have run, which a write that would bring back the
    /// value before them must not be taken to hold already.
    double readNewestValue() const { return fromNormalized(getNormalizedValue()); }
    bool holdsAlready(double value) const;
    void writeDspValue(double value, ChangeSource source);
    void change(double value, ChangeSource source);
    void announceChange(ChangeSource source);
    void rememberAsLoaded(double value);
    void load(double value, StateMode mode);

    const ParameterDescription description_;
    Component& owner_;
    std::atomic<double> value_;
    std::atomic<double> defaultValue_;
    std::atomic<double> loadedValue_ = 0;
    std::atomic<bool> hasLoadedValue_ = false;
    std::atomic<std::uint32_t> changeMask_ = allBits;
    std::uint32_t bridgeBits_ = 0;
};

} // namespace QV::FXF::COMP
