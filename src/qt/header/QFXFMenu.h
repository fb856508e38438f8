#pragma once

#include <QMenu>
#include <QPointer>
#include <QWindow>

namespace QV::FXF::COMP {

/// A menu that QML pops up over the editor's window, and that goes away when that window does.
class QFXFMenu final : public QMenu {
    Q_OBJECT

public:
    /// Without a window, positions are taken to be the screen's.
    explicit QFXFMenu(QWindow* editorWindow);

    Q_INVOKABLE void popupAtWidgetPos(uint x, uint y);

public slots:
    void onClose() {}

private:
    QPointer<QWindow> editorWindow_;
};

} // namespace QV::FXF::COMP
