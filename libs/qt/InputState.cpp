/*
 * Keeps the flag for where input last went, and changes Qt's override cursor without piling up
 * entries.
 */
#include "qt/InputState.h"

#include <QCursor>
#include <QGuiApplication>

namespace qv::qt {

namespace {

bool qtInputSeen = false;

} // namespace

bool qtHasInput() {
    return qtInputSeen;
}

void setQtHasInput() {
    qtInputSeen = true;
}

void clearQtHasInput() {
    qtInputSeen = false;
}

void setOverrideCursor(const QCursor* cursor) {
    if (!cursor) {
        QGuiApplication::restoreOverrideCursor();
    } else if (QGuiApplication::overrideCursor()) {
        // Qt stacks override cursors; a second push would need a second null call to undo.
        QGuiApplication::changeOverrideCursor(*cursor);
    } else {
        QGuiApplication::setOverrideCursor(*cursor);
    }
}

} // namespace qv::qt
