#pragma once

#include <QPointer>
#include <QWindow>

#include <memory>

namespace qv::qt {

/// Shows a Qt window, which it never owns, inside a host's native window. UI thread only.
class EmbeddedWindow {
public:
    ~EmbeddedWindow();

    /// False when the host's window cannot be used.
    bool attach(WId hostWindow, QWindow& window);

    /// Moves the Qt window out of sight, and out of a window that the host is about to destroy.
    void detach();

private:
    std::unique_ptr<QWindow> placeholder_;
    std::unique_ptr<QWindow> hostWrapper_;
    QPointer<QWindow> window_;
};

} // namespace qv::qt
