#pragma once

#include <QPainter>

namespace artwork {

struct Knob {
    enum class Finish { Graphite, Aluminium };

    QPointF centre;
    double radius; ///< Of the body; the value arc runs around it.
    Finish finish;
    int positions = 0; ///< A rotary switch shows this many dots in place of the arc.
};

/// Everything that stays as it is when the knob turns.
void drawKnobBody(QPainter& painter, const Knob& knob);

/// The pointer, and the arc or dot that lights up.
void drawKnobValue(QPainter& painter, const Knob& knob, double value);

} // namespace artwork
