/*
 * Presents a parameter to QML as an on/off value, whatever number of steps it has itself. Writes
 * to the value, the default and the preset all go through the base's `write`, and one signal
 * announces both the value and its text.
 */
#pragma once

#include "fxf/qt/parameters/QParameterUIBase.h"

#include <QObject>

namespace QV::FXF::COMP {
class QBoolParameterUI;
}
// Has to stand outside the namespace, because it specialises Qt's own templates, and ahead of the
// class, whose `Q_INTERFACES` relies on it.
Q_DECLARE_INTERFACE(QV::FXF::COMP::QBoolParameterUI, "qv.QBoolParameterUI")

namespace QV::FXF::COMP {

/// A parameter of any type as a switch.
class QBoolParameterUI : public QObject, public QParameterUIBase<QBoolParameterUI, bool> {
    Q_OBJECT
    Q_INTERFACES(QV::FXF::COMP::QBoolParameterUI)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString identifier READ identifier CONSTANT)
    Q_PROPERTY(int numSteps READ numSteps CONSTANT)
    Q_PROPERTY(bool valuePreset READ valuePreset CONSTANT)
    Q_PROPERTY(bool valueDefault READ valueDefault CONSTANT)
    Q_PROPERTY(bool value READ value WRITE setValue NOTIFY onValueChanged)
    Q_PROPERTY(bool touched READ touched WRITE setTouched NOTIFY onTouchedChanged)
    Q_PROPERTY(QString valueStr READ valueStr NOTIFY onValueChanged)
    Q_PROPERTY(int automationID READ automationID NOTIFY onAutomationIDChanged)

public:
    QBoolParameterUI(QComponentUI& owner, std::string_view identifier) : QParameterUIBase(owner, identifier) {
        takeInitialValue();
    }

    // Hides the bridge's count, so QML sees two steps even for a parameter with five.
    int numSteps() const { return 2; }
    // Off takes the text at normalized 0 and on the text at 1, the two ends of the range.
    QString valueStr() const { return textFor(value() ? 1 : 0); }

signals:
    void onValueChanged();
    void onTouchedChanged();
    void onAutomationIDChanged();

public slots:
    void setToDefaultValue() { write(valueDefault()); }
    void setToPresetValue() { write(valuePreset()); }

private slots:
    void setValue(bool value) { write(value); }
    void setNormalizedValue(float value) { writeNormalized(value); }

private:
    friend QParameterUIBase;

    void emitValueSignals() { emit onValueChanged(); }
};

} // namespace QV::FXF::COMP
