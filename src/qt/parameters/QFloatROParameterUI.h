#pragma once

#include "fxf/qt/parameters/QFloatParameterUIBase.h"

#include <QObject>

namespace QV::FXF::COMP {
class QFloatROParameterUI;
}
Q_DECLARE_INTERFACE(QV::FXF::COMP::QFloatROParameterUI, "qv.QFloatROParameterUI")

namespace QV::FXF::COMP {

/// A float parameter for a meter or an LED.
class QFloatROParameterUI : public QFloatParameterUIBase {
    Q_OBJECT
    Q_INTERFACES(QV::FXF::COMP::QFloatROParameterUI)
    Q_PROPERTY(float value READ value NOTIFY onValueChanged)
    Q_PROPERTY(float normalizedValue READ normalizedValue NOTIFY onValueChanged)

public:
    QFloatROParameterUI(QComponentUI& owner, std::string_view identifier) : QFloatParameterUIBase(owner, identifier) {}

signals:
    void onValueChanged();

private:
    /// A meter or an LED moves with the audio, and each of its steps would be a frame of the whole scene. An eye
    /// follows it at this rate: every fourth poll, about 16 times a second.
    int pollsPerUpdate() const override { return 4; }

    void emitValueSignals() override {
        QFloatParameterUIBase::emitValueSignals();
        emit onValueChanged();
    }
};

} // namespace QV::FXF::COMP
