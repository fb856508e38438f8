#pragma once

#include "platform/desktop/window/NativeWindow.h"

#include <QObject>

class QMenuBar;

namespace QV::PLATFORM {

/// A menu bar along the top of a window that is no widget. It owns its menu. Sizes are in Qt's units.
class MenuBar final : public QObject {
public:
    MenuBar(QWindow& window, QMenu* menu, NativeWindow::Receiver receiver);
    ~MenuBar() override;

    QMenu* menu() const { return menu_; }
    int height() const;
    void setWidth(int width);

private:
    void watchSubmenus(const QMenu& menu);
    void onAboutToShow();
    void report(WindowMessage message) const;

    QMenuBar* bar_;
    QMenu* menu_;
    NativeWindow::Receiver receiver_;
};

} // namespace QV::PLATFORM
