/*
 * Hosts a `QMenuBar` as a native child of a plain `QWindow` and passes its menu events to the
 * receiver. Commands go out later through the event queue, while a submenu about to open is
 * reported at once, so that the receiver can still fill it.
 */
#include "platform/desktop/window/MenuBar.h"

#include <QMenuBar>
#include <QWindow>

namespace QV::PLATFORM {

MenuBar::MenuBar(QWindow& window, QMenu* menu, NativeWindow::Receiver receiver)
    : bar_(new QMenuBar), menu_(menu), receiver_(std::move(receiver)) {
    // Passing the flags keeps the menu a popup, as `setParent` alone would clear them.
    menu->setParent(bar_, menu->windowFlags());
    bar_->setNativeMenuBar(false);
    bar_->addActions(menu->actions());
    watchSubmenus(*menu);

    // Queued, so that a command may close the window with the menu that is reporting it.
    const auto onTriggered = [this](const QAction* action) {
        const MenuCommand command{action->data().toInt()};
        QMetaObject::invokeMethod(
            this, [this, command] { report(command); }, Qt::QueuedConnection);
    };
    connect(bar_, &QMenuBar::triggered, this, onTriggered);

    bar_->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    // Creates the native window; `windowHandle()` may be null before.
    bar_->winId();
    bar_->windowHandle()->setParent(&window);
    bar_->setGeometry(0, 0, window.width(), height());
    bar_->show();
}

MenuBar::~MenuBar() {
    bar_->hide();
    // Detached so that the end of the parent window does not take the bar's window along.
    bar_->windowHandle()->setParent(nullptr);
    bar_->deleteLater();
}

int MenuBar::height() const {
    return bar_->sizeHint().height();
}

void MenuBar::setWidth(int width) {
    bar_->resize(width, height());
}

void MenuBar::watchSubmenus(const QMenu& menu) {
    for (const QAction* item : menu.actions()) {
        // Submenus from an earlier pass are met again here, hence the unique connection.
        if (const QMenu* submenu = QMenu::menuInAction(item))
            connect(submenu, &QMenu::aboutToShow, this, &MenuBar::onAboutToShow, Qt::UniqueConnection);
    }
}

// The receiver may fill the menu, so its submenus are looked for afterwards.
void MenuBar::onAboutToShow() {
    const QPointer self = this;
    auto* menu = static_cast<QMenu*>(sender());
    report(MenuAboutToShow{menu});
    if (self) watchSubmenus(*menu);
}

void MenuBar::report(WindowMessage message) const {
    // A copy, as the receiver may destroy this object while it runs.
    const auto receiver = receiver_;
    receiver(message);
}

} // namespace QV::PLATFORM
