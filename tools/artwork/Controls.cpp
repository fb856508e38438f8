/*
 * Paints a toggle switch, a slider's cap and meter bar, and an indicator lamp, each in the
 * coordinates of its own small frame. The functions keep nothing between calls; a moving part gets
 * its place from an argument between 0 and 1. Depth comes from the order of painting: soft shadow
 * first, then a dark outline, then the lit surface, so a layer moved later would cover what gives
 * the part its relief.
 */
#include "Controls.h"

#include "Paint.h"

#include <QPainterPath>

#include <cmath>

namespace artwork {

namespace {

// Level with the middle one of the three labels beside the lever.
constexpr QPointF leverPivot{15, 38};
constexpr double leverReach = 19;

constexpr QPointF ledCentre{13, 13.5};
constexpr double ledRadius = 2.8;

/// Seen from the front: thin at the pivot, thicker towards the viewer.
QPainterPath batShape(QPointF root, QPointF tip) {
    constexpr QPointF rootHalfWidth{2, 0};
    constexpr QPointF tipHalfWidth{3.3, 0};
    QPainterPath bat;
    bat.addPolygon(QPolygonF({root - rootHalfWidth, root + rootHalfWidth, tip + tipHalfWidth, tip - tipHalfWidth}));
    bat.closeSubpath();
    QPainterPath joint;
    joint.addEllipse(root, rootHalfWidth.x(), rootHalfWidth.x());
    // Uniting removes the edges inside the shape, so a stroke darkens only its rim. With the lever
    // in the middle, root and tip coincide and little more than the joint remains, hidden under
    // the ball.
    return bat.united(joint);
}

} // namespace

void drawLeverMount(QPainter& painter) {
    const auto lit = [](double radius, QColor top, QColor bottom) {
        return verticalGradient(leverPivot.y() - radius, leverPivot.y() + radius, {{0, top}, {1, bottom}});
    };
    fillSoftDisc(painter, leverPivot + QPointF(0, 1.5), 10, 2, shade(0.6));

    QPainterPath nut(onCircle(leverPivot, 10.6, 0));
    for (int corner = 1; corner < 6; ++corner) {
        nut.lineTo(onCircle(leverPivot, 10.6, 60 * corner));
    }
    nut.closeSubpath();
    painter.strokePath(nut, roundPen(shade(0.8), 1.4));
    painter.fillPath(nut, lit(10, 0x747983, 0x24262b));

    // The flats of the nut lie 10.6 * cos 30° = 9.2 from the pivot, so this disc stays within
    // them.
    fillDisc(painter, leverPivot, 8.6, lit(8, 0x4a4e56, 0x33363c));
    fillDisc(painter, leverPivot, 6.8, shade(0.6));
    fillDisc(painter, leverPivot, 6.2, lit(6, 0xc4c8cf, 0x4a4e56));
    fillDisc(painter, leverPivot, 4.7, palette::groove);
}

void drawLever(QPainter& painter, double position) {
    // Tilt runs from -1 (up) to 1 (down). Height is 1 in the middle and 0.65 at either end, so the
    // ball's radius goes from 5.6 to 5.18 and the shadow's offset from (1.2, 6) to (0.78, 3.9).
    const double tilt = 2 * position - 1;
    const QPointF tip = leverPivot + QPointF(0, leverReach * tilt);
    const double height = 1 - 0.35 * tilt * tilt;
    const double ballRadius = 4.4 + 1.2 * height;

    const QPointF shadowTip = tip + QPointF(1.2, 6) * height;
    for (const double blur : {6.0, 4.5, 3.0}) {
        strokeLine(painter, leverPivot, shadowTip, roundPen(shade(0.14), blur));
    }
    fillSoftDisc(painter, shadowTip, ballRadius, 2.6, shade(0.55));

    const QPainterPath bat = batShape(leverPivot + QPointF(0, 1.5 * tilt), tip);
    painter.strokePath(bat, roundPen(shade(0.6), 0.9));
    painter.fillPath(bat, linearGradient(leverPivot - QPointF(3.3, 0), leverPivot + QPointF(3.3, 0),
                                         {{0, 0x5d626b}, {0.38, 0xf3f4f6}, {0.62, 0x9a9fa8}, {1, 0x3a3d44}}));

    fillDisc(painter, tip, ballRadius + 0.5, shade(0.6));
    fillDisc(painter, tip, ballRadius,
             radialGradient(tip - QPointF(0.25, 0.4) * ballRadius, 1.5 * ballRadius,
                            {{0, 0xffffff}, {0.3, 0xdadde2}, {0.75, 0x7c818a}, {1, 0x50545c}}));
}

void drawFaderCap(QPainter& painter, double value) {
    // The centre travels from x = 13 to x = 67, and the cap reaches 3.5 further at either end. The
    // value is not clamped.
    const QPointF centre(faderTrack.left() + value * faderTrack.width(), faderTrack.center().y());
    const QRectF cap(centre - QPointF(3.5, 7), QSizeF(7, 14));

    // The translucent layers overlap, so the shadow is darkest close to the cap and thins out over
    // 2 units sideways and 4 below.
    for (const double spread : {2.0, 1.3, 0.6}) {
        fillRounded(painter, cap.adjusted(-spread, 1, spread, 2 * spread), 1.5 + spread, shade(0.18));
    }
    fillRounded(painter, cap.adjusted(-0.6, -0.6, 0.6, 0.6), 2.1, shade(0.8));
    fillRounded(
        painter, cap, 1.5,
        verticalGradient(cap.top(), cap.bottom(), {{0, 0xffffff}, {0.1, 0xdadde2}, {0.85, 0xa9aeb7}, {1, 0x6a6f78}}));
    strokeLine(painter, centre - QPointF(0, 4), centre + QPointF(0, 4), roundPen(QColor(0x17181c), 1.1));
}

void drawMeterScale(QPainter& painter) {
    // Only the track's size is used: the bar starts at the origin, not at the track's corner.
    const QRectF bar({0, 0}, faderTrack.size());
    fillRounded(painter, bar, 1,
                linearGradient(bar.topLeft(), bar.topRight(),
                               {{0, palette::accent.darker(150)}, {0.65, palette::accent}, {1, palette::accentHot}}));
}

void drawLedOff(QPainter& painter) {
    fillDisc(painter, ledCentre + QPointF(0, 0.6), ledRadius + 1, light(0.1));
    fillDisc(painter, ledCentre, ledRadius + 1, palette::groove);
    fillDisc(painter, ledCentre, ledRadius,
             radialGradient(ledCentre - QPointF(0.6, 1), ledRadius + 1, {{0, 0x74382e}, {1, 0x2a1411}}));
}

void drawLedOn(QPainter& painter) {
    // Glow and lens only, without the dark rim: this goes over drawLedOff, whose lens it covers
    // exactly.
    fillSoftDisc(painter, ledCentre, 4.6, 4.4, faded(palette::accent, 0.5));
    fillDisc(painter, ledCentre, ledRadius,
             radialGradient(ledCentre, ledRadius, {{0, 0xfff1e8}, {0.45, palette::accentHot}, {1, palette::accent}}));
}

} // namespace artwork
