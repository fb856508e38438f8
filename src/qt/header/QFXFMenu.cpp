/*
 * A dark-styled popup menu that takes positions relative to the editor's window and hides when
 * that window's visibility changes.
 */
#include "fxf/qt/header/QFXFMenu.h"

namespace QV::FXF::COMP {

namespace {

/// In the colours of the editor. Submenus inherit it.
constexpr const char* darkStyle = R"(
    QMenu {
        font-family: Roboto;
        font-size: 12px;
        color: #e0e0e0;
        background: #26282c;
        border: 1px solid #4b4b4b;
        padding: 4px;
    }
    QMenu::item { padding: 3px 24px 3px 6px; border-radius: 2px; }
    QMenu::item:selected { color: white; background: #b8402a; }
    QMenu::item:disabled { color: #7a7a7a; background: transparent; }
    QMenu::separator { height: 1px; margin: 4px 2px; background: #44464a; }
)";

} // namespace

QFXFMenu::QFXFMenu(QWindow* editorWindow) : editorWindow_(editorWindow) {
    setStyleSheet(darkStyle);
    // Minimising the window changes its visibility too, so that also hides the menu.
    if (editorWindow) connect(editorWindow, &QWindow::visibilityChanged, this, &QWidget::hide);
    connect(this, &QMenu::aboutToHide, this, &QFXFMenu::onClose);
}

void QFXFMenu::popupAtWidgetPos(uint x, uint y) {
    const QPoint position(static_cast<int>(x), static_cast<int>(y));
    // The QPointer turns null once the window is destroyed. With the window's origin at (100, 50),
    // the position (20, 30) becomes (120, 80) on the screen.
    popup(editorWindow_ ? editorWindow_->mapToGlobal(position) : position);
}

} // namespace QV::FXF::COMP
