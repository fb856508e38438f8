#include "ab/editor/EditorQt.h"

#include "ab/editor/EditorController.h"
#include "uia/windows/HybridContentManager.h"

#include <QQuickItem>
#include <QScopedValueRollback>

#include <atomic>
#include <utility>

namespace QV::AB {

namespace {

constexpr QSize minimumSizeWithoutWindow{10, 10};
constexpr QSize maximumSizeWithoutWindow{10000, 10000};

std::atomic<std::uint64_t> editorWindows = 0;

std::optional<UIA::Size> validSize(QSize size) {
    return size.isValid() ? std::optional(UIA::Size{size.width(), size.height()}) : std::nullopt;
}

} // namespace

std::uint64_t openEditorCount() {
    return editorWindows;
}

EditorQt::EditorQt(IInstrument* owner) : Editor(owner) {}

EditorQt::~EditorQt() {
    destroyView();
}

void EditorQt::didOpen() {
    if (!std::exchange(sizePending_, false)) return;
    syncWindowSize();
    if (controller()) controller()->resendHostSize();
}

QWindow* EditorQt::qtWindow() const {
    return window_.get();
}

qv::qt::QuickWindow* EditorQt::quickWindow() const {
    return window_.get();
}

QPoint EditorQt::mapToScreen(QPoint point) const {
    return window_ ? window_->mapToGlobal(point) : point;
}

void EditorQt::createQuickWindow() {
    destroyQtWindow();
    window_ = std::make_unique<qv::qt::QuickWindow>();
    ++editorWindows;

    if (hybridContentHost_.manager()) {
        hybridContentHost_.adoptOpacity();
        hybridContentHost_.attachManager();
    }
    if (size_.isValid()) window_->resize(size_);

    connect(window_.get(), &QWindow::widthChanged, this, &EditorQt::checkWindowSize);
    connect(window_.get(), &QWindow::heightChanged, this, &EditorQt::checkWindowSize);
    checkWindowSize();
}

void EditorQt::checkWindowSize() {
    if (controller()) controller()->afterSizeChange();
}

void EditorQt::destroyQtWindow() {
    if (!window_) return;
    window_->disconnect(this);
    window_->hide();

    // The scene goes first, or its bindings would watch the window being taken apart.
    std::unique_ptr<QQuickItem>(rootItem_.data()).reset();
    window_.reset();
    --editorWindows;
}

void EditorQt::destroyView() {
    reloadTimer_.stop();
    fileWatcher_.reset();
    destroyQtWindow();
    loadingEngine_.reset();
    engine_.reset();
}

UIA::Size EditorQt::getSize() const {
    return validSize(size_).value_or(UIA::Size{});
}

std::optional<UIA::Size> EditorQt::minimumSize() const {
    return validSize(window_ ? window_->minimumSize() : minimumSizeWithoutWindow);
}

std::optional<UIA::Size> EditorQt::maximumSize() const {
    return validSize(window_ ? window_->maximumSize() : maximumSizeWithoutWindow);
}

void EditorQt::setSize(QSize size) {
    if (size == size_) {
        if (controller()) controller()->resendHostSize();
        return;
    }
    size_ = size;
    emit sizeChanged(size);
    if (window_)
        syncWindowSize();
    else
        sizePending_ = true;
}

void EditorQt::syncWindowSize() {
    if (window_ && size_.isValid() && window_->size() != size_) window_->resize(size_);
    sizeRootItem();
    refreshHybridContent();
}

QSize EditorQt::scaledRootSize() const {
    const QSizeF scaled = rootItem_->size() * rootItem_->scale();
    return {static_cast<int>(scaled.width()), static_cast<int>(scaled.height())};
}

void EditorQt::syncFromRootItem() {
    if (rootItem_ && !sizingRootItem_ && !hybridContentHost_.manager()) setSize(scaledRootSize());
}

void EditorQt::sizeRootItem() {
    if (!rootItem_ || hybridContentHost_.manager() || !size_.isValid() || rootItem_->scale() <= 0) return;

    // A size that came from the root has lost its fraction. Handing that back would shrink the scene a little each
    // time.
    if (scaledRootSize() == size_) return;

    // Nor may a size that goes to the root return rounded down.
    const QScopedValueRollback sizing(sizingRootItem_, true);
    rootItem_->setSize(QSizeF(size_) / rootItem_->scale());
}

bool EditorQt::keyboardGrabEnabled() const {
    return window_ && window_->keyboardGrab();
}

void EditorQt::setKeyboardGrabEnabled(bool keyboardGrabEnabled) {
    if (!window_) return;
    window_->setKeyboardGrab(keyboardGrabEnabled, true);
    emit keyboardGrabEnabledChanged(keyboardGrabEnabled);
}

std::int32_t EditorQt::parameterAtPosition(UIA::Point point) const {
    QList<QQuickItem*> stack;
    if (rootItem_) stack.append(rootItem_);

    while (!stack.isEmpty()) {
        const QQuickItem* const item = stack.takeLast();
        if (!item->isVisible()) continue;

        const QVariant parameter = item->property("automationParameter");
        if (parameter.isValid() && item->contains(item->mapFromScene(QPointF(point.x, point.y)))) {
            bool isNumber = false;
            const int index = parameter.toInt(&isNumber);
            return isNumber ? index : noParameter;
        }
        stack.append(item->childItems());
    }
    return noParameter;
}

void EditorQt::setEventFilter(EventFilter filter) {
    eventFilter_ = std::move(filter);
    if (window_) window_->installEventFilter(this);
}

void EditorQt::clearEventFilter() {
    eventFilter_ = nullptr;
    if (window_) window_->removeEventFilter(this);
}

bool EditorQt::eventFilter(QObject* watched, QEvent* event) {
    return eventFilter_ && eventFilter_(watched, event);
}

void EditorQt::updateHybridContent() {
    if (auto* manager = hybridContentHost_.manager()) manager->updateEntries();
}

void EditorQt::refreshHybridContent() {
    if (auto* manager = hybridContentHost_.manager()) manager->refreshEntries();
}

} // namespace QV::AB
