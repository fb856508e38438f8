#include "fxf/comp/parameters/ParameterBase.h"

#include "fxf/comp/Component.h"
#include "fxf/comp/parameters/ValueFromText.h"
#include "fxf/db/value/PresetValueMap.h"
#include "fxf/db/value/StateKeys.h"
#include "gp/storage/Stream.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

namespace QV::FXF::COMP {

namespace {

constexpr double smallestChange = 1e-20;
/// What a value may lose on its way through the DSP's own units and back.
constexpr double readBackRounding = 1e-6;
/// What a value loses when a host prints it with six digits after the point and reads it back as a float.
constexpr double hostTextRounding = 1e-6;
constexpr int maxBridges = 31;

bool differ(double a, double b, double tolerance = smallestChange) {
    return std::abs(a - b) >= tolerance;
}

} // namespace

ParameterBase::ParameterBase(const ParameterDescription& description, Component& owner, double initialValue)
    : description_(description), owner_(owner), value_(initialValue), defaultValue_(initialValue) {}

int ParameterBase::hostIndex() const {
    return owner_.audio()->hostIndexOf(*this);
}

float ParameterBase::getNormalizedValue() const {
    // The write left behind first: once it has run, the slot shows it.
    if (isJoined())
        if (const std::optional<float> leftBehind = owner_.audio()->leftBehindValue(*this)) return *leftBehind;
    return shownValue();
}

void ParameterBase::setValue(double value, ChangeSource source) {
    if (std::isnan(value)) return;
    value = limited(value);
    // Hosts restore a project by setting each parameter again, some from the text of the value that they saved.
    const bool fromHost = source == ChangeSource::Host || source == ChangeSource::AudioThread;
    if (fromHost && holdsAlready(value)) return;
    if (differ(value, value_) || differ(value, readNewestValue())) change(value, source);
}

void ParameterBase::setNormalizedValue(float normalized, ChangeSource source) {
    if (!std::isnan(normalized)) setValue(fromNormalized(std::clamp(normalized, 0.0f, 1.0f)), source);
}

void ParameterBase::setValueAndDefault(double value, ChangeSource source) {
    if (std::isnan(value)) return;
    defaultValue_ = limited(value);
    change(defaultValue_, source);
}

void ParameterBase::setLoadedValue(double value, ChangeSource source) {
    if (std::isnan(value)) return;
    rememberAsLoaded(limited(value));
    setValue(value, source);
}

std::string ParameterBase::displayText(float normalized) const {
    std::string text;
    if (description_.formatter) description_.formatter(normalized, text, &owner_);
    return text;
}

std::optional<float> ParameterBase::valueFromText(std::string_view text) const {
    if (!description_.formatter) return std::nullopt;
    // The values that the editor's controls rest on come first.
    std::vector<float> preferred{getNormalizedValue()};
    if (description_.isSwitch) preferred.insert(preferred.end(), {0.0f, 1.0f});
    for (int step = 0; numValues() > 1 && step < numValues(); ++step)
        preferred.push_back(static_cast<float>(step) / static_cast<float>(numValues() - 1));
    return valueShowing(
        text, [this](float value) { return displayText(value); }, preferred);
}

void ParameterBase::reapplyValue() {
    if (binding() != DspBinding::ReadOnly) owner_.audio()->rewriteToDsp(*this);
}

void ParameterBase::applyDefault() {
    writeDspValue(defaultValue_, ChangeSource::State);
}

void ParameterBase::applyLoadedOrDefault() {
    writeDspValue(loadedOrDefault(), ChangeSource::State);
}

void ParameterBase::refreshFromDsp() {
    // Mere rounding must not mark a freshly loaded preset as changed.
    const bool changed = differ(readDspValue(), value_, readBackRounding);
    adoptDspValue();
    if (!changed) return;
    reapplyValue();
    announceChange(ChangeSource::Dsp);
}

void ParameterBase::adoptDspValue() {
    double held = value_;
    const double onDsp = readDspValue();
    if (differ(onDsp, held) && value_.compare_exchange_strong(held, onDsp)) changeMask_ = allBits;
}

bool ParameterBase::saveState(DB::PresetValueMap& record, double value) const {
    if (!description_.persisted) return false;
    record.set(DB::StateKey::value, toPresetValue(value));
    return true;
}

bool ParameterBase::acceptsState(const DB::PresetValueMap& record) const {
    return !description_.persisted || storedValue(record);
}

bool ParameterBase::loadState(const DB::PresetValueMap& record, StateMode mode) {
    if (!description_.persisted) return true;
    const std::optional<double> value = storedValue(record);
    if (value) load(*value, mode);
    return value.has_value();
}

std::optional<double> ParameterBase::storedValue(const DB::PresetValueMap& record) const {
    const DB::PresetValue* stored = record.find(DB::StateKey::value);
    return stored ? fromPresetValue(*stored) : std::nullopt;
}

void ParameterBase::writeState(GP::Stream& stream, double value) const {
    if (description_.persisted) writeValue(stream, value);
}

bool ParameterBase::readState(GP::Stream& stream, StateMode mode) {
    if (!description_.persisted) return true;
    const double value = readValue(stream);
    if (!stream.ok()) return false;
    load(value, mode);
    return true;
}

void ParameterBase::skipState(GP::Stream& stream) {
    if (description_.persisted) readValue(stream);
}

std::optional<bool> ParameterBase::readPresetValue(GP::Stream& stream) {
    if (!description_.persisted) return false;
    const double stored = readValue(stream);
    if (!stream.ok()) return std::nullopt;
    if (!description_.loadsFromPresets || std::isnan(stored)) return false;
    const double value = limited(stored);
    rememberAsLoaded(value);
    return !holdsAlready(value);
}

std::uint32_t ParameterBase::allocateBridgeBit() {
    const int position = std::countr_one(bridgeBits_);
    if (position >= maxBridges) return 0;
    const std::uint32_t bit = std::uint32_t{1} << position;
    bridgeBits_ |= bit;
    // An earlier owner of the bit may have cleared it, and the new one has yet to see the value.
    changeMask_ |= bit;
    return bit;
}

/// Whether both the parameter and the DSP hold a value that `value` would not change: one of the same step, or within
/// the rounding of a host's text.
bool ParameterBase::holdsAlready(double value) const {
    const auto same = [&](double held) {
        if (isContinuous()) return !differ(toNormalized(value), toNormalized(held), hostTextRounding);
        const auto step = [count = numValues()](float normalized) {
            return std::min(static_cast<int>(normalized * static_cast<float>(count)), count - 1);
        };
        return step(toNormalized(value)) == step(toNormalized(held));
    };
    return same(value_) && same(readNewestValue());
}

void ParameterBase::writeDspValue(double value, ChangeSource source) {
    if (binding() != DspBinding::ReadOnly) owner_.audio()->writeToDsp(*this, toNormalized(value), source);
}

void ParameterBase::change(double value, ChangeSource source) {
    // In this order a refresh on another thread cannot bring the old value back.
    writeDspValue(value, source);
    value_ = value;
    announceChange(source);
}

void ParameterBase::announceChange(ChangeSource source) {
    if (source == ChangeSource::Editor) owner_.audio()->parameterValueChanged(*this);
    owner_.onParameterChanged(*this);
    changeMask_ = allBits;
}

void ParameterBase::rememberAsLoaded(double value) {
    loadedValue_ = value;
    hasLoadedValue_ = true;
}

double ParameterBase::valueToSave(StateMode mode) {
    if (!description_.cacheOnly) adoptDspValue();
    const double value = value_;
    if (mode == StateMode::Preset) rememberAsLoaded(value);
    return value;
}

void ParameterBase::load(double value, StateMode mode) {
    if (mode != StateMode::Preset || description_.loadsFromPresets) setLoadedValue(value);
}

} // namespace QV::FXF::COMP
