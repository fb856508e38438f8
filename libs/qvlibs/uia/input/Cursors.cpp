/*
 * Looks the cursor shape up in a table that keeps the order of `StandardCursor`.
 */
#include "uia/input/Cursors.h"

#include <QCursor>

#include <array>

namespace QV::UIA {

QCursor standardCursor(StandardCursor cursor) {
    static constexpr std::array shapes{
        Qt::ArrowCursor,    Qt::CrossCursor,     Qt::OpenHandCursor, Qt::IBeamCursor,        Qt::ForbiddenCursor,
        Qt::SizeAllCursor,  Qt::SizeBDiagCursor, Qt::SizeVerCursor,  Qt::SizeFDiagCursor,    Qt::SizeHorCursor,
        Qt::UpArrowCursor,  Qt::WaitCursor,      Qt::BlankCursor,    Qt::PointingHandCursor, Qt::ClosedHandCursor,
        Qt::DragCopyCursor, Qt::DragLinkCursor};
    // `at` throws `std::out_of_range` for a value past `DragLink`, which is 16, instead of reading
    // beyond the table.
    return shapes.at(static_cast<std::size_t>(cursor));
}

} // namespace QV::UIA
