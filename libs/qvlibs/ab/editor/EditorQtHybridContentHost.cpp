#include "ab/editor/EditorQtHybridContentHost.h"

#include "ab/editor/EditorController.h"
#include "ab/editor/EditorQt.h"
#include "uia/windows/HybridContentManager.h"

#include <QWindow>

namespace QV::AB {

UIA::Window* EditorQtHybridContentHost::window() {
    return editor_.controller() ? &editor_.controller()->window() : nullptr;
}

void EditorQtHybridContentHost::setKeyboardFocus(bool wanted) {
    if (editor_.controller()) editor_.controller()->setKeyboardFocus(wanted);
}

void EditorQtHybridContentHost::adoptSize() {
    if (manager() && !manager()->contentSize().isNull()) editor_.setSize(manager()->contentSize().toSize());
}

void EditorQtHybridContentHost::adoptOpacity() {
    if (manager() && editor_.qtWindow()) editor_.qtWindow()->setOpacity(manager()->opacity());
}

void EditorQtHybridContentHost::attachManager() {
    if (editor_.qtWindow()) UIA::setHybridContentManager(*editor_.qtWindow(), manager());
}

} // namespace QV::AB
