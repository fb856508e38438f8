#pragma once

#include <QPointer>
#include <QQuickWindow>
#include <QTimer>

namespace qv::qt {

/// A Quick window that lives inside a host's window and leaves the keys to the host unless an item wants them.
/// A key event that comes back not accepted is the host's.
class QuickWindow : public QQuickWindow {
    Q_OBJECT

public:
    explicit QuickWindow(QWindow* parent = nullptr);
    ~QuickWindow() override;

    bool keyboardGrab() const { return keyboardGrab_; }

    /// Turning it on takes the keyboard focus from the host; with `force` also when it was on already.
    void setKeyboardGrab(bool enabled, bool force);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void followFocusItem();
    bool takesKeys() const;

    void followApplicationState(Qt::ApplicationState state);
    /// Answers whether it held the deactivation back.
    bool holdDeactivation();
    void endHeldDeactivation();

    bool keyboardGrab_ = false;
    QPointer<QQuickItem> lastFocusItem_;
    QTimer heldDeactivation_;
};

} // namespace qv::qt
