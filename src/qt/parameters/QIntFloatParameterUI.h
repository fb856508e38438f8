/*
 * Presents a float parameter to QML as a whole step number. On a poll the base reads the float and
 * sends it through toShown, and it emits only when the step has changed. A write from QML goes the
 * other way, through toValue, before it reaches the parameter. Both conversions take their scale
 * from lastStep, so they have to change together.
 */
#pragma once

#include "dsp/Values.h"
#include "fxf/qt/parameters/QParameterUIBase.h"

#include <QObject>

#include <algorithm>

namespace QV::FXF::COMP {
class QIntFloatParameterUI;
}
Q_DECLARE_INTERFACE(QV::FXF::COMP::QIntFloatParameterUI, "qv.QIntFloatParameterUI")

namespace QV::FXF::COMP {

/// A stepped float parameter for a selector, shown as the number of its step.
class QIntFloatParameterUI : public QObject, public QParameterUIBase<QIntFloatParameterUI, float, int> {
    Q_OBJECT
    Q_INTERFACES(QV::FXF::COMP::QIntFloatParameterUI)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString identifier READ identifier CONSTANT)
    Q_PROPERTY(int numSteps READ numSteps CONSTANT)
    Q_PROPERTY(int valuePreset READ valuePreset CONSTANT)
    Q_PROPERTY(int valueDefault READ valueDefault CONSTANT)
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY onValueChanged)
    Q_PROPERTY(float normalizedValue READ normalizedValue WRITE setNormalizedValue NOTIFY onValueChanged)
    Q_PROPERTY(bool touched READ touched WRITE setTouched NOTIFY onTouchedChanged)
    Q_PROPERTY(QString valueStr READ valueStr NOTIFY onValueChanged)
    Q_PROPERTY(int automationID READ automationID NOTIFY onAutomationIDChanged)
    Q_PROPERTY(int minimumValue READ minimumValue CONSTANT)
    Q_PROPERTY(int maximumValue READ maximumValue CONSTANT)

public:
    QIntFloatParameterUI(QComponentUI& owner, std::string_view identifier) : QParameterUIBase(owner, identifier) {
        // Stores the step without emitting, so onValueChanged first fires at a later change.
        takeInitialValue();
    }

    // Goes from the step back to its float, so the text belongs to the step shown and not to a raw
    // value between two steps.
    QString valueStr() const { return textFor(toValue(value())); }

signals:
    void onValueChanged();
    void onTouchedChanged();
    void onAutomationIDChanged();

public slots:
    void setToDefaultValue() { write(valueDefault()); }
    void setToPresetValue() { write(valuePreset()); }

private slots:
    void setValue(int value) { write(value); }
    void setNormalizedValue(float value) { writeNormalized(value); }

private:
    // The base calls the private conversions and emitValueSignals through self().
    friend QParameterUIBase;

    void emitValueSignals() { emit onValueChanged(); }
    // Never below 1, so toValue cannot divide by zero when numSteps is 0 or 1.
    int lastStep() const { return std::max(numSteps() - 1, 1); }
    int toShown(float value) const { return DSP::stepOf(value, lastStep() + 1); }
    // With 5 steps the last is 4, so step 3 becomes 0.75.
    float toValue(int step) const { return static_cast<float>(step) / static_cast<float>(lastStep()); }
};

} // namespace QV::FXF::COMP
