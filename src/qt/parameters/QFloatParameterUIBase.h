/*
 * Holds what float parameter objects have in common: descriptive properties, the value's text and
 * the touched state. Values are quantized in both directions, and derived classes extend
 * `emitValueSignals` with signals of their own.
 */
#pragma once

#include "fxf/qt/parameters/QParameterUIBase.h"

#include <QObject>

namespace QV::FXF::COMP {

/// What the writable and the read-only object of a float parameter share. A stepped parameter snaps to its steps.
class QFloatParameterUIBase : public QObject, public QParameterUIBase<QFloatParameterUIBase, float> {
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString identifier READ identifier CONSTANT)
    Q_PROPERTY(float valuePreset READ valuePreset CONSTANT)
    Q_PROPERTY(float valueDefault READ valueDefault CONSTANT)
    Q_PROPERTY(QString valueStr READ valueStr NOTIFY onValueStrChanged)
    Q_PROPERTY(int automationID READ automationID NOTIFY onAutomationIDChanged)
    Q_PROPERTY(bool touched READ touched WRITE setTouched NOTIFY onTouchedChanged)

public:
    QString valueStr() const { return textFor(value()); }

signals:
    void onValueStrChanged();
    void onTouchedChanged();
    void onAutomationIDChanged();

protected:
    QFloatParameterUIBase(QComponentUI& owner, std::string_view identifier) : QParameterUIBase(owner, identifier) {
        takeInitialValue();
    }

    virtual void emitValueSignals() { emit onValueStrChanged(); }

private:
    friend QParameterUIBase;

    // With 3 values, 0.4 becomes floor(1.2) / 2 = 0.5, and 0.5 stays 0.5. Snapping a snapped value
    // changes nothing, so applying it both ways causes no drift.
    float toShown(float value) const { return quantizeNormalized(value); }
    float toValue(float shown) const { return quantizeNormalized(shown); }
};

} // namespace QV::FXF::COMP
