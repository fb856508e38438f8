/*
 * Shows a component to QML and keeps its parameter objects up to date by polling them from a
 * timer. showIn drives the start: view mode and first poll, then the scene, then the menus, and
 * last the registration as the component's UI. The component may go before this object does;
 * onComponentReleased then cuts the ties, and component_ is null from there on. The parameter
 * objects enter and leave bridges_ themselves, so the list can change while it is in use.
 */
#include "fxf/qt/QComponentUI.h"

#include "ab/instrument/InterfaceBase.h"
#include "fxf/app/EditorQt.h"
#include "fxf/app/PresetHost.h"
#include "fxf/comp/Component.h"
#include "fxf/qt/header/QFXFMenu.h"
#include "fxf/qt/header/QPluginHeader.h"
#include "fxf/qt/parameters/QBoolParameterUI.h"
#include "fxf/qt/parameters/QFloatParameterUI.h"
#include "fxf/qt/parameters/QFloatROParameterUI.h"
#include "fxf/qt/parameters/QIntFloatParameterUI.h"
#include "fxf/qt/parameters/QIntParameterUI.h"
#include "fxf/qt/presets/QPresetsModel.h"

#include <QQmlContext>
#include <QQmlEngine>

#include <memory>
#include <utility>

namespace QV::FXF::COMP {

namespace {

// 1000 / 16 gives about 62 polls a second.
constexpr int updateIntervalMs = 16;

/// Runs as the library loads. It stands here because the linker drops a file that nothing refers to.
[[maybe_unused]] const bool qmlTypesRegistered = [] {
    qmlRegisterInterface<QFloatParameterUI>("QFloatParameterUI", 1);
    qmlRegisterInterface<QFloatROParameterUI>("QFloatROParameterUI", 1);
    qmlRegisterInterface<QIntFloatParameterUI>("QIntFloatParameterUI", 1);
    qmlRegisterInterface<QIntParameterUI>("QIntParameterUI", 1);
    qmlRegisterInterface<QBoolParameterUI>("QBoolParameterUI", 1);
    return true;
}();

} // namespace

QComponentUI::QComponentUI(Component& component, APP::PresetHost& presetHost, QObject* parent)
    : QObject(parent), component_(&component),
      header_(new QPluginHeader(component, *presetHost.presetManager(), this)) {
    // The host is held by reference, so it must stay alive for as long as this object can get the
    // signal.
    connect(header_, &QPluginHeader::updateHost, this, [&host = presetHost.owner()] {
        host.programChanged();
        host.updateDisplay();
    });
    connect(this, &QComponentUI::viewScaleFactorChanged, header_, &QPluginHeader::updateViewSizeSubMenuTitle);
}

// The parameter objects are deleted here, while bridges_ still exists. Left to the QObject
// destructor, they would go after the list they have to leave.
QComponentUI::~QComponentUI() {
    // Each one takes itself off the list.
    while (!bridges_.empty())
        std::unique_ptr<ParameterBridgeQt>(bridges_.back()).reset();
    // Another UI may have taken this one's place by now, and its registration must stay.
    if (component_ && component_->ui() == this) component_->setUI(nullptr);
}

void QComponentUI::showIn(APP::EditorQt& editor) {
    connect(&editor, &APP::EditorQt::RVXViewModeChanged, this, &QComponentUI::setRVXViewMode);
    // The signal reports later changes, so the mode in force is fetched once by hand.
    setRVXViewMode(editor.RVXViewMode());
    // Polling before the scene loads gives the QML current values to start from.
    startUpdateTimer();

    editor.loadMainComponent(contextObjects(&editor));
    if (QQmlEngine* engine = editor.engine()) initQmlContext(editor.qtWindow(), *engine->rootContext());
    enableTransitions();
    component_->setUI(this);
}

QMap<QString, QObject*> QComponentUI::contextObjects(QObject* editor) {
    return {{"header", header_},
            {"factoryPresets", &header_->factoryModel()},
            {"userPresets", &header_->userModel()},
            {"editor", editor},
            {"ui", this}};
}

void QComponentUI::initQmlContext(QWindow* editorWindow, QQmlContext& rootContext) {
    header_->createMenus(editorWindow);
    rootContext.setContextProperty("fileMenu", header_->fileMenu());
    rootContext.setContextProperty("presetMenu", header_->presetMenu());
}

void QComponentUI::setRVXViewMode(AB::Editor::eRVXViewMode mode) {
    const bool compact = mode == AB::Editor::eRVXViewMode::Compact;
    // The exchange stores the new value and yields the old one, so setting the same mode twice
    // emits a single signal at most.
    if (std::exchange(compactView_, compact) != compact) emit isRVXCompactViewChanged();
}

float QComponentUI::viewScaleFactor() const {
    // The size is a percentage: 150 becomes 1.5. With no component or no size, the scale is 1.
    return component_ && component_->hasViewSize() ? static_cast<float>(component_->viewSize()) / 100 : 1;
}

void QComponentUI::enableTransitions() {
    transitionsEnabled_ = true;
    emit transitionsEnabledChanged();
}

void QComponentUI::startUpdateTimer() {
    updateTimer_.start(updateIntervalMs, Qt::PreciseTimer, this);
    pollParameters();
}

void QComponentUI::stopTimers() {
    updateTimer_.stop();
    header_->stopRefreshTimer();
}

void QComponentUI::timerEvent(QTimerEvent*) {
    pollParameters();
}

void QComponentUI::pollParameters() {
    // By index, since a signal's handler may add or remove objects.
    for (std::size_t i = 0; i < bridges_.size(); ++i)
        bridges_[i]->poll(polls_);
    // Counted after the loop, so that the objects polled in one round all get the same number.
    ++polls_;
}

void QComponentUI::onComponentReleased() {
    stopTimers();
    // detach must not add or remove bridges, because this loop, unlike the one in pollParameters,
    // walks the list with iterators.
    for (ParameterBridgeQt* bridge : bridges_)
        bridge->detach();
    component_ = nullptr;
}

} // namespace QV::FXF::COMP
