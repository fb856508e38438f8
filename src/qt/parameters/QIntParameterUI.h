/*
 * Presents an integer parameter to QML in its own units. The base keeps and compares the value
 * without conversion, as read and shown forms are both int. This class adds the range, found by
 * asking the parameter what lies at the normalized ends 0 and 1, and the text, for which an
 * integer is turned back into its place within that range.
 */
#pragma once

#include "fxf/qt/parameters/QParameterUIBase.h"

#include <QObject>

namespace QV::FXF::COMP {
class QIntParameterUI;
}
Q_DECLARE_INTERFACE(QV::FXF::COMP::QIntParameterUI, "qv.QIntParameterUI")

namespace QV::FXF::COMP {

/// An integer parameter.
class QIntParameterUI : public QObject, public QParameterUIBase<QIntParameterUI, int> {
    Q_OBJECT
    Q_INTERFACES(QV::FXF::COMP::QIntParameterUI)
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
    QIntParameterUI(QComponentUI& owner, std::string_view identifier) : QParameterUIBase(owner, identifier) {
        takeInitialValue();
    }

    // Hides the base's version, which would report the range as 0 to 1. The property declarations
    // above name this class's members, so QML gets the parameter's real ends.
    int minimumValue() const { return valueAt(0); }
    int maximumValue() const { return valueAt(1); }
    QString valueStr() const { return convertValueToString(value()); }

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
    // Gives the base access to the private emitValueSignals.
    friend QParameterUIBase;

    void emitValueSignals() { emit onValueChanged(); }
    // The cast drops any fraction towards zero.
    int valueAt(float normalized) const {
        return read(
            [=](const ParameterBase& parameter) { return static_cast<int>(parameter.fromNormalized(normalized)); });
    }
    Q_INVOKABLE QString convertValueToString(int value) const {
        // Converted to float before the division, since integers would give 0 for each value below
        // the maximum. In a range of -12 to 12, the value 6 becomes 18 / 24 = 0.75.
        const auto minimum = static_cast<float>(minimumValue());
        return textFor((static_cast<float>(value) - minimum) / (static_cast<float>(maximumValue()) - minimum));
    }
};

} // namespace QV::FXF::COMP
