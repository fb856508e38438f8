/*
 * Ties a QML-facing object to one parameter of the owner's component, from registration with the
 * owner to release. Changes made elsewhere arrive through `poll`, which takes them by this
 * bridge's own bit and hands them to the derived class. Writes run between `beginEdit` and
 * `endEdit`, governed by `touched_`. After `detach` the parameter pointer is null, and reads
 * answer with empty values.
 */
#include "fxf/qt/parameters/ParameterBridgeQt.h"

#include "fxf/comp/Component.h"
#include "fxf/qt/QComponentUI.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace QV::FXF::COMP {

namespace {

ParameterBase& parameterOf(const QComponentUI& owner, std::string_view identifier) {
    ParameterBase* parameter = owner.component()->audio()->findParameter(identifier);
    if (!parameter) throw std::invalid_argument("no parameter " + std::string(identifier));
    return *parameter;
}

QString toQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace

ParameterBridgeQt::ParameterBridgeQt(QComponentUI& owner, std::string_view identifier)
    : owner_(owner), parameter_(&parameterOf(owner, identifier)), numValues_(parameter_->numValues()),
      bridgeBit_(parameter_->allocateBridgeBit()), automationID_(parameter_->hostIndex()) {
    owner_.addBridge(*this);
}

ParameterBridgeQt::~ParameterBridgeQt() {
    detach();
    owner_.removeBridge(*this);
}

void ParameterBridgeQt::poll(std::uint64_t pollNumber) {
    if (!parameter_) return;
    // Read up front, since the update below runs derived code and its listeners; a `detach` from
    // there would leave `parameter_` null.
    const int hostIndex = parameter_->hostIndex();
    // A change left for a later poll stays marked until then.
    if (pollNumber % static_cast<std::uint64_t>(pollsPerUpdate()) == 0) {
        parameter_->refreshFromDsp();
        if (parameter_->takeChange(bridgeBit_)) updateFromParameter();
    }
    if (std::exchange(automationID_, hostIndex) != hostIndex) emitAutomationIDChanged();
}

void ParameterBridgeQt::detach() {
    // Cleared before anything else, so a second call, or one set off by `endEdit`, finds nothing
    // left to release.
    ParameterBase* parameter = std::exchange(parameter_, nullptr);
    if (!parameter) return;
    parameter->releaseBridgeBit(bridgeBit_);
    if (touched_) parameter->owner().audio()->endEdit(*parameter);
}

QString ParameterBridgeQt::name() const {
    return read([](const ParameterBase& parameter) { return toQString(parameter.name()); });
}

QString ParameterBridgeQt::identifier() const {
    return read([](const ParameterBase& parameter) { return toQString(parameter.identifier()); });
}

float ParameterBridgeQt::normalizedValue() const {
    return read([](const ParameterBase& parameter) { return parameter.getNormalizedValue(); });
}

QString ParameterBridgeQt::textFor(float normalized) const {
    return read([=](const ParameterBase& parameter) { return toQString(parameter.displayText(normalized)); });
}

void ParameterBridgeQt::setTouched(bool touched) {
    // Only real changes pass, which keeps begin and end paired: an `edit` during a drag neither
    // opens a second gesture nor closes the drag's.
    if (std::exchange(touched_, touched) == touched) return;
    if (parameter_) {
        IComponentAudio& audio = *parameter_->owner().audio();
        touched ? audio.beginEdit(*parameter_) : audio.endEdit(*parameter_);
    }
    emitTouchedChanged();
}

float ParameterBridgeQt::quantizeNormalized(float value) const {
    if (numValues_ < 2) return value;
    const auto steps = static_cast<float>(numValues_);
    // With 5 values, 0.3 gives floor(1.5) / 4 = 0.25. An input of 1 gives 5 / 4, hence the cap at
    // 1.
    return std::min(std::floor(steps * value) / (steps - 1), 1.0f);
}

} // namespace QV::FXF::COMP
