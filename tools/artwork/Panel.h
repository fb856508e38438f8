#pragma once

#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

namespace artwork {

inline constexpr QSize panelSize{712, 250};

/// What the panel is labelled with.
struct Lettering {
    Lettering(const QString& wordMarkMesh, const QString& fontFile);

    QPainterPath wordMark; ///< Two units wide, around the origin.
    QRawFont font;
};

/// The front plate with its sections, scales and slots, placed around the controls of FXFDelay.qml.
void drawPanel(QPainter& painter, const Lettering& lettering);

/// Lies over the controls: the header's shadow and a fall-off of light towards the corners.
void drawPanelShadow(QPainter& painter);

} // namespace artwork
