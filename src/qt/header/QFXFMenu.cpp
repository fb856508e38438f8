#include "fxf/qt/header/QFXFMenu.h"

namespace QV::FXF::COMP {

QFXFMenu::QFXFMenu(QWindow* editorWindow) : editorWindow_(editorWindow) {
    setStyleSheet("font-size: 12px;");
    if (editorWindow) connect(editorWindow, &QWindow::visibilityChanged, this, &QWidget::hide);
    connect(this, &QMenu::aboutToHide, this, &QFXFMenu::onClose);
}

void QFXFMenu::popupAtWidgetPos(uint x, uint y) {
    const QPoint position(static_cast<int>(x), static_cast<int>(y));
    popup(editorWindow_ ? editorWindow_->mapToGlobal(position) : position);
}

} // namespace QV::FXF::COMP
