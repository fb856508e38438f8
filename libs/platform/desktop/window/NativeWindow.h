#pragma once

#include "platform/desktop/window/WindowMessages.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QWindow;

namespace QV::PLATFORM {

class MessageWindow;

struct WindowOptions {
    std::string className;
    WindowHandle parent = 0; ///< What a child lies in, or what a top-level window stays above.
    bool isChild = false;
    bool isFrameless = false;
    bool isTool = false;
    bool isTopmost = false;
    bool isTranslucent = false;
    bool takesFocus = true;
    bool acceptsDrops = false;
    std::optional<Point> position; ///< Of the frame; the window manager chooses when there is none.
    std::optional<Size> size;
};

/// A window of our own that lives as long as this object; it starts hidden. What WindowTree.h offers for any window
/// is not repeated here. Device pixels throughout. UI thread only, and only with a display.
class NativeWindow {
public:
    /// May destroy the window. It hears nothing during construction and destruction.
    using Receiver = std::function<void(WindowMessage&)>;

    NativeWindow(const WindowOptions& options, Receiver receiver);
    ~NativeWindow();

    WindowHandle handle() const { return handle_; }
    float pixelRatio() const;

    void show(bool activate);
    void hide();
    void setParent(WindowHandle parent);

    /// As `moveWindow` and `resizeWindow`, but they also hold for a window that has yet to be shown.
    void move(Point position);
    void resize(Size size);

    /// For the client area.
    void setSizeLimits(std::optional<Size> minimum, std::optional<Size> maximum);

    /// Shows the menu's items in a bar at the top and takes the menu over; null removes the bar. An action's data is
    /// its command.
    void setMenu(QMenu* menu);
    std::int32_t menuHeight() const;

    /// Whether `NonClientButtonMessage`s are sent.
    void setReportNonClientClicks(bool enabled);

    void invalidate(Rect area);
    void paintNow();

    /// From now on the window shows this image and asks for no painting.
    void present(const QImage& image);

private:
    bool awaitsWindowManager() const;
    QWindow* qtWindowFor(WindowHandle window);
    void applyInitialPosition();

    QPointer<MessageWindow> window_;
    QPointer<QWindow> foreignParent_;
    WindowHandle handle_ = 0;
    std::optional<Point> initialPosition_;
};

} // namespace QV::PLATFORM
