/*
 * Paints a rotary knob in two passes, so that the costly, unchanging part can be drawn once and
 * the rest for each value. The body pass lays down the track, the skirt and the cap; the value
 * pass adds the light on the track and the pointer on the cap. Both derive their measures from the
 * knob's radius through the same helpers, which is what makes the light fall on the track and the
 * pointer end inside the cap. The value pass must come second, or the cap would cover the pointer.
 */
#include "Knobs.h"

#include "Paint.h"

#include <cmath>

namespace artwork {

namespace {

// The colours and shine that set the finishes apart; edgeLight is the opacity of the white at the
// top of the cap's rim.
struct Material {
    QColor skirtTop, skirtBottom, capBright, capDull, pointer;
    double edgeLight;
};

Material materialOf(const Knob& knob) {
    if (knob.finish == Knob::Finish::Aluminium) return {0x9a9fa8, 0x3a3d44, 0xf3f4f6, 0xa9aeb7, 0x17181c, 0.9};
    return {0x41454d, 0x131417, 0x565b65, 0x2a2d33, palette::ink, 0.34};
}

// Details grow more slowly than the knob, so that large and small ones look like one family.
double detailScale(const Knob& knob) {
    // A radius of 16 gives 1 and a radius of 64 gives 2: four times the size, but only twice the
    // detail.
    return std::sqrt(knob.radius / 16);
}

double arcRadius(const Knob& knob) {
    return knob.radius + 4.6 * detailScale(knob);
}

double arcWidth(const Knob& knob) {
    return 2 * detailScale(knob);
}

double capRadius(const Knob& knob) {
    return knob.radius - 3.2 * detailScale(knob);
}

// Shared by the track and the lit value, so a lit dot lands on its unlit one if the value is a
// multiple of 1 / (positions - 1).
QPointF dotCentre(const Knob& knob, double value) {
    return onCircle(knob.centre, arcRadius(knob), knobAngle(value));
}

void drawTrack(QPainter& painter, const Knob& knob) {
    for (int position = 0; position < knob.positions; ++position) {
        // Five positions give the values 0, 0.25, 0.5, 0.75 and 1. A switch needs at least two,
        // because the divisor is one less than the count; 1.0 keeps the division from being done
        // in integers.
        const QPointF dot = dotCentre(knob, position / (knob.positions - 1.0));
        fillDisc(painter, dot, 2.1, palette::groove);
        fillDisc(painter, dot, 1.3, QColor(0x55, 0x5a, 0x63));
    }
    if (knob.positions > 0) return;

    const auto stroke = [&](QPointF centre, const QColor& color, double width) {
        strokeArc(painter, centre, arcRadius(knob), knobAngle(0), knobAngle(1), roundPen(color, width));
    };
    // The pale arc lies 0.6 lower and is mostly covered by the dark one, which leaves a lit lower
    // edge. Both are 1.2 wider than the lit arc, so a dark border stays visible around it.
    stroke(knob.centre + QPointF(0, 0.6), light(0.08), arcWidth(knob) + 1.2);
    stroke(knob.centre, palette::groove, arcWidth(knob) + 1.2);
}

void drawSkirt(QPainter& painter, const Knob& knob) {
    const Material material = materialOf(knob);
    const double top = knob.centre.y() - knob.radius;
    const double bottom = knob.centre.y() + knob.radius;
    const double scale = detailScale(knob);

    fillSoftDisc(painter, knob.centre + QPointF(0, 3.4 * scale), knob.radius + 0.5, 3.6 * scale, shade(0.7));
    fillDisc(painter, knob.centre, knob.radius + 0.7, shade(0.85));
    fillDisc(painter, knob.centre, knob.radius,
             verticalGradient(top, bottom, {{0, material.skirtTop}, {1, material.skirtBottom}}));

    // The count is a multiple of four, so the flutes match in each quarter: a radius of 16 gives 4
    // * 9 = 36. Their inner ends are tidied by the cap, which is drawn over them.
    const int flutes = 4 * static_cast<int>(knob.radius * 0.6);
    for (int flute = 0; flute < flutes; ++flute) {
        const double angle = 360.0 * flute / flutes;
        strokeLine(painter, onCircle(knob.centre, capRadius(knob), angle),
                   onCircle(knob.centre, knob.radius - 0.5, angle), roundPen(shade(0.3), 0.6 * scale));
    }
}

/// Metal turned on a lathe reflects a lamp as two opposite fans.
void drawCap(QPainter& painter, const Knob& knob) {
    const Material material = materialOf(knob);
    const double radius = capRadius(knob);
    const double top = knob.centre.y() - radius;
    const double bottom = knob.centre.y() + radius;

    // Qt measures this angle anticlockwise from three o'clock, so the bright fan points 25° to the
    // left of twelve and its dimmer twin the opposite way. The first and last stops must be the
    // same colour, or a seam would show there.
    QConicalGradient sheen(knob.centre, 115);
    sheen.setStops({{0, material.capBright},
                    {0.13, material.capDull},
                    {0.25, material.capDull.lighter(108)},
                    {0.37, material.capDull},
                    {0.5, material.capBright.darker(110)},
                    {0.63, material.capDull},
                    {0.75, material.capDull.lighter(108)},
                    {0.87, material.capDull},
                    {1, material.capBright}});
    fillDisc(painter, knob.centre + QPointF(0, 0.4), radius + 0.6, shade(0.5));
    fillDisc(painter, knob.centre, radius, sheen);
    fillDisc(painter, knob.centre, radius, verticalGradient(top, bottom, {{0, light(0.04)}, {1, shade(0.16)}}));

    const QBrush chamfer =
        verticalGradient(top, bottom, {{0, light(material.edgeLight)}, {0.6, light(0.04)}, {1, light(0.08)}});
    // Half the pen's width is taken off the radius, so the outer edge of the stroke meets the rim
    // of the cap.
    strokeArc(painter, knob.centre, radius - 0.35, 0, 360, QPen(chamfer, 0.7, Qt::SolidLine, Qt::FlatCap));
}

void drawLitArc(QPainter& painter, const Knob& knob, double value) {
    const auto stroke = [&](const QColor& color, double width) {
        // An arc of no length would draw nothing; the lowest value still shows a spot of light.
        strokeArc(painter, knob.centre, arcRadius(knob), knobAngle(0), knobAngle(value) + 0.01, roundPen(color, width));
    };
    // Three faint strokes of shrinking width add up towards the arc and make its glow.
    for (const double halo : {3.6, 2.4, 1.2}) {
        stroke(faded(palette::accent, 0.06), arcWidth(knob) + halo);
    }
    stroke(palette::accent, arcWidth(knob));
    fillDisc(painter, dotCentre(knob, value), arcWidth(knob) / 2, palette::accentHot);
}

} // namespace

void drawKnobBody(QPainter& painter, const Knob& knob) {
    drawTrack(painter, knob);
    drawSkirt(painter, knob);
    drawCap(painter, knob);
}

void drawKnobValue(QPainter& painter, const Knob& knob, double value) {
    if (knob.positions > 0) {
        fillSoftDisc(painter, dotCentre(knob, value), 1.8, 1.6, faded(palette::accent, 0.6));
        fillDisc(painter, dotCentre(knob, value), 1.6, palette::accent);
    } else {
        drawLitArc(painter, knob, value);
    }

    const double scale = detailScale(knob);
    // For a radius of 16 the pointer runs from 5.1 to 10.8 out of the cap's 12.8. Graphite gets a
    // wider dark line beneath, which shows as a 0.5 border on both sides.
    const QPointF tail = onCircle(knob.centre, 0.4 * capRadius(knob), knobAngle(value));
    const QPointF tip = onCircle(knob.centre, capRadius(knob) - 2 * scale, knobAngle(value));
    if (knob.finish == Knob::Finish::Graphite) strokeLine(painter, tail, tip, roundPen(shade(0.45), 2.8 * scale));
    strokeLine(painter, tail, tip, roundPen(materialOf(knob).pointer, 1.8 * scale));
}

} // namespace artwork
