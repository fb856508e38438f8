#pragma once

class QCursor;

/// What the Qt side of the user interface and the native framework share. UI thread only.
namespace qv::qt {

/// Whether the last key or mouse button went to a `QuickWindow` rather than to a framework window.
bool qtHasInput();
void setQtHasInput();
void clearQtHasInput();

/// Replaces the application's override cursor rather than stacking another; null removes it.
void setOverrideCursor(const QCursor* cursor);

} // namespace qv::qt
