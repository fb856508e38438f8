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

    /// The item that a scene goes into. It fills the window.
    QQuickItem* canvas() const { return canvas_; }

    /// Anti-aliases the scene with this many samples a pixel, 1 for none. The scene graph draws the canvas into a
    /// multisampled layer of its own and that onto the window, whose drawable stays single-sampled: a multisampled
    /// drawable of some GLX drivers keeps its sample buffers when the native window goes before the Qt window, as it
    /// does when a host destroys its own window before it closes the editor.
    void setCanvasSamples(int samples);
    int canvasSamples() const;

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

    QQuickItem* const canvas_;
    QQuickItem* const lastDraw_;
    bool keyboardGrab_ = false;
    QPointer<QQuickItem> lastFocusItem_;
    QTimer heldDeactivation_;
};

} // namespace qv::qt
