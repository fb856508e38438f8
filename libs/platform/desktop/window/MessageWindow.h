#pragma once

#include "platform/desktop/window/NativeWindow.h"

#include <QImage>
#include <QWindow>

class QBackingStore;
class QDropEvent;
class QSinglePointEvent;

namespace QV::PLATFORM {

class InputHook;
class MenuBar;
class NonClientClicks;
class SleepWatcher;

namespace X11 {
class EventFilter;
}

/// The Qt side of a `NativeWindow`: it turns Qt's and the server's events into messages, and keeps the pixels.
class MessageWindow final : public QWindow {
public:
    explicit MessageWindow(bool acceptsDrops);
    ~MessageWindow() override;

    /// Null for a window that Qt did not create.
    static QWindow* qtWindowOf(WindowHandle handle);

    void startReporting(NativeWindow::Receiver receiver);

    /// Stops reporting and destroys the native window.
    void retire();

    void setMenu(QMenu* menu);
    std::int32_t menuHeight() const;

    void setReportNonClientClicks(bool enabled);
    Point pointerInClientArea() const;

    void invalidate(Rect area);
    void paint();
    void present(const QImage& image);

protected:
    bool event(QEvent* event) override;

private:
    /// False when the window has been retired by the time that the receiver returns.
    bool report(WindowMessage& message);
    bool report(WindowMessage&& message) { return report(message); }

    void watchApplication();
    void watchServer();
    void checkPixelRatio();
    void onGone();
    void onResize();
    void onExpose();
    void flush(const QRect& area);

    Point clientPosition(QPointF position) const;
    void reportButton(const QMouseEvent& event);
    void reportMove(const QSinglePointEvent& event);
    void reportWheel(const QWheelEvent& event);
    bool reportKey(const KeyMessage& key);
    void reportDrag(QDropEvent& event, DragMessage::Phase phase);
    void reportDragLeave();
    MessageWindow* dropTargetAt(QPointF& position);

    NativeWindow::Receiver receiver_;
    std::unique_ptr<InputHook> keyHook_;
    std::unique_ptr<X11::EventFilter> serverFilter_;
    std::unique_ptr<NonClientClicks> nonClientClicks_;
    std::unique_ptr<SleepWatcher> sleepWatcher_;
    std::unique_ptr<MenuBar> menuBar_;
    QPointer<MessageWindow> dropTarget_;
    bool acceptsDrops_;
    bool wasActive_ = false;
    bool isBlocked_ = false;
    bool isGoing_ = false;
    float pixelRatio_ = 1;

    std::unique_ptr<QBackingStore> backingStore_;
    QImage canvas_;
    QRect invalid_;
    bool uncovered_ = false;
    bool isPresenting_ = false;
};

} // namespace QV::PLATFORM
