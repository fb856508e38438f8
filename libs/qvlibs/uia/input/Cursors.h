/*
 * Names the pointer shapes that can be asked for and turns one into a `QCursor`.
 */
#pragma once

#include <cstdint>

class QCursor;

namespace QV::UIA {

// The values index the table in `standardCursor`, so both must keep the same order.
enum class StandardCursor : std::uint8_t {
    Arrow,
    Cross,
    OpenHand,
    IBeam,
    Forbidden,
    SizeAll,
    SizeRisingDiagonal,
    SizeVertical,
    SizeFallingDiagonal,
    SizeHorizontal,
    UpArrow,
    Wait,
    Blank,
    PointingHand,
    ClosedHand,
    DragCopy,
    DragLink,
};

QCursor standardCursor(StandardCursor cursor);

} // namespace QV::UIA
