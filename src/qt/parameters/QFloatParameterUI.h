/*
 * Adds writing to the shared float object: QML can set the value directly or in normalized form,
 * or return it to its default or preset. Both forms share one change signal.
 */
#pragma once

#include "fxf/qt/parameters/QFloatParameterUIBase.h"

#include <QObject>

namespace QV::FXF::COMP {
class QFloatParameterUI;
}
Q_DECLARE_INTERFACE(QV::FXF::COMP::QFloatParameterUI, "qv.QFloatParameterUI")

namespace QV::FXF::COMP {

/// A float parameter for a knob or a slider.
class QFloatParameterUI : public QFloatParameterUIBase {
    Q_OBJECT
    Q_INTERFACES(QV::FXF::COMP::QFloatParameterUI)
    Q_PROPERTY(float value READ value WRITE setValue NOTIFY onValueChanged)
    Q_PROPERTY(float normalizedValue READ normalizedValue WRITE setNormalizedValue NOTIFY onValueChanged)
    Q_PROPERTY(float minimumValue READ minimumValue CONSTANT)
    Q_PROPERTY(float maximumValue READ maximumValue CONSTANT)

public:
    // The base constructor takes the initial value. Virtual calls made during it do not reach the
    // override of `emitValueSignals` below.
    QFloatParameterUI(QComponentUI& owner, std::string_view identifier) : QFloatParameterUIBase(owner, identifier) {}

signals:
    void onValueChanged();

public slots:
    void setToDefaultValue() { write(valueDefault()); }
    void setToPresetValue() { write(valuePreset()); }

protected slots:
    void setValue(float value) { write(value); }
    void setNormalizedValue(float value) { writeNormalized(value); }

private:
    void emitValueSignals() override {
        // The base announces the text; without this call `valueStr` would go stale in QML while
        // the value moves.
        QFloatParameterUIBase::emitValueSignals();
        emit onValueChanged();
    }
};

} // namespace QV::FXF::COMP
