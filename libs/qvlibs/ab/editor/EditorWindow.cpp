/*
 * Takes an editor through opening, sizing, ticking and closing, and embeds its window in the
 * host's if the editor is a Qt one. open() starts the editor, adopts and attaches the view, then
 * reports its size; close() undoes this. From adoption on, a timer sends ticks to onEvent(), which
 * calls idle() and update(). For an editor of another kind the Qt steps are skipped.
 */
#include "ab/editor/EditorWindow.h"

#include "ab/editor/EditorQt.h"
#include "qt/EmbeddedWindow.h"
#include "uia/events/EventTimerManager.h"
#include "uia/windows/AttachedWindowQtImpl.h"

#include <utility>

namespace QV::AB {

namespace {

constexpr std::int32_t everyTick = 0;
constexpr std::int32_t timerPriority = -10;

} // namespace

EditorWindow::EditorWindow(std::unique_ptr<Editor> editor)
    : embedded_(std::make_unique<qv::qt::EmbeddedWindow>()), editor_(std::move(editor)) {
    if (editor_) editor_->setController(this);
}

EditorWindow::~EditorWindow() {
    // The order matters: ticks stop first, then the editor loses its pointer to this window, and
    // the view leaves the host's window before the editor that supplies it is destroyed.
    removeTimer();
    if (editor_) editor_->setController(nullptr);
    embedded_->detach();
    editor_.reset();
}

EditorQt* EditorWindow::qtEditor() const {
    return editor_ && editor_->editorKind() == EditorKind::Qt ? static_cast<EditorQt*>(editor_.get()) : nullptr;
}

QWindow* EditorWindow::qtWindow() const {
    return qtEditor() ? qtEditor()->qtWindow() : nullptr;
}

bool EditorWindow::open(UIA::WindowHandle hostWindow) {
    if (!editor_) return false;

    // Forgetting the reported size lets afterSizeChange() tell the editor its size again after a
    // reopening.
    reportedSize_ = {};
    // A second call while open skips the editor's own opening but still attaches the view, perhaps
    // to another host window.
    if (!std::exchange(open_, true)) {
        requestedSize_ = editor_->getSize();
        editor_->open();
    }
    if (!attachQtWindow(hostWindow)) {
        close();
        return false;
    }
    editor_->didOpen();
    afterSizeChange();
    return true;
}

bool EditorWindow::attachQtWindow(UIA::WindowHandle hostWindow) {
    QWindow* const view = qtWindow();
    if (!view) return true;
    // An impl means that the view was adopted earlier, so a repeated open() adds no second timer.
    if (!impl()) adoptQtWindow(*view);
    return embedded_->attach(hostWindow, *view);
}

void EditorWindow::adoptQtWindow(QWindow& qtWindow) {
    const UIA::Size size = editor_->getSize();
    qtWindow.resize(size.width, size.height);
    setImpl(std::make_shared<UIA::AttachedWindowQtImpl>(*this, &qtWindow));
    impl()->dispatchEvent(UIA::EventWindowOpened);
    qtEditor()->sizeRootItem();
    timer_ = UIA::EventTimerManager::addTimer(*this, everyTick, timerPriority);
}

void EditorWindow::close() {
    if (!std::exchange(open_, false)) return;

    editor_->willClose();
    removeTimer();
    if (EditorQt* const editor = qtEditor()) {
        editor->clearEventFilter();
        embedded_->detach();
        editor->destroyQtWindow();
    }
    // The event goes out through the impl, so it must precede the reset; subclasses release what
    // they hold for the open window on it.
    if (impl()) impl()->dispatchEvent(UIA::EventWindowClosed);
    setImpl(nullptr);
    editor_->didClose();
}

void EditorWindow::removeTimer() {
    // Clearing timer_ also makes onEvent() refuse a tick that still arrives.
    UIA::EventTimerManager::removeTimer(*this, std::exchange(timer_, nullptr));
}

void EditorWindow::update() {
    if (qtEditor()) qtEditor()->updateHybridContent();
}

void EditorWindow::invalidate() {
    if (qtEditor()) qtEditor()->refreshHybridContent();
}

void EditorWindow::refreshContent() {
    if (requestedSize_.width > 0 && requestedSize_.height > 0 && impl()) invalidate();
}

void EditorWindow::setKeyboardFocus(bool wanted) {
    EditorQt* const editor = qtEditor();
    // A release is passed on only if the grab is enabled, but a request for the keyboard always
    // is.
    if (editor && (wanted || editor->keyboardGrabEnabled())) editor->setKeyboardGrabEnabled(wanted);
}

void EditorWindow::setSize(UIA::Size size) {
    if (editor_) editor_->setSize(size);
    requestedSize_ = size;
    refreshContent();
}

void EditorWindow::requestResize(UIA::Size size) {
    // Unlike setSize(), this does not call the editor's setSize(); it asks for the window to be
    // synced instead.
    requestedSize_ = size;
    refreshContent();
    requestHostSize();
}

void EditorWindow::requestHostSize() {
    if (qtWindow() && qtWindow()->handle()) qtEditor()->syncWindowSize();
}

void EditorWindow::afterSizeChange() {
    if (!editor_ || !editor_->followsWindowSize()) return;
    requestHostSize();
    const UIA::Size size = currentSize();
    // The exchange stores the new size and compares the old one, so a repeated 800 by 600 is
    // reported once.
    if (std::exchange(reportedSize_, size) != size) editor_->sizeDidChange();
}

UIA::Size EditorWindow::currentSize() const {
    const QWindow* const view = qtWindow();
    if (!view || !view->handle()) return {};
    // Qt counts in device-independent pixels: 400 by 300 at a ratio of 1.5 gives 600 by 450.
    const QSize pixels = view->size() * view->devicePixelRatio();
    return {pixels.width(), pixels.height()};
}

bool EditorWindow::onEvent(UIA::EventId id, void* payload, UIA::EventExtra extra) {
    switch (id) {
    case UIA::EventTimer:
        // Ticks that belong to another timer entry are left unhandled.
        if (!timer_ || UIA::payloadAs<UIA::TimerTick>(payload).entry != timer_) return false;
        idle();
        update();
        return true;
    case UIA::EventWindowOpened:
    case UIA::EventWindowClosed:
    case UIA::EventPaint:
    case UIA::EventSizeState: return true;
    case UIA::EventSizeLimitsQuery: return editor_ && answerSizeLimits(UIA::payloadAs<UIA::SizeLimits>(payload));
    case UIA::EventPreferredSizeQuery: return editor_ && answerPreferredSize(UIA::payloadAs<UIA::Size>(payload));
    default: return Window::onEvent(id, payload, extra);
    }
}

bool EditorWindow::answerSizeLimits(UIA::SizeLimits& limits) const {
    limits = {editor_->minimumSize(), editor_->maximumSize()};
    return limits.minimum || limits.maximum;
}

bool EditorWindow::answerPreferredSize(UIA::Size& size) const {
    const auto preferred = editor_->preferredSize();
    // Without a preference the caller's size stays untouched.
    if (preferred) size = *preferred;
    return preferred.has_value();
}

} // namespace QV::AB
