#include "fxf/qt/QComponentUI.h"

#include "fxf/comp/Component.h"
#include "fxf/qt/parameters/QBoolParameterUI.h"
#include "fxf/qt/parameters/QFloatParameterUI.h"
#include "fxf/qt/parameters/QFloatROParameterUI.h"
#include "fxf/qt/parameters/QIntFloatParameterUI.h"
#include "fxf/qt/parameters/QIntParameterUI.h"

#include <qqml.h>

#include <memory>

namespace QV::FXF::COMP {

namespace {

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

QComponentUI::QComponentUI(Component& component, QObject* parent) : QObject(parent), component_(&component) {}

QComponentUI::~QComponentUI() {
    // Each one takes itself off the list.
    while (!bridges_.empty())
        std::unique_ptr<ParameterBridgeQt>(bridges_.back()).reset();
    if (component_ && component_->ui() == this) component_->setUI(nullptr);
}

float QComponentUI::viewScaleFactor() const {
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
}

void QComponentUI::timerEvent(QTimerEvent*) {
    pollParameters();
}

void QComponentUI::pollParameters() {
    // By index, since a signal's handler may add or remove objects.
    for (std::size_t i = 0; i < bridges_.size(); ++i)
        bridges_[i]->poll();
}

void QComponentUI::onComponentReleased() {
    stopTimers();
    for (ParameterBridgeQt* bridge : bridges_)
        bridge->detach();
    component_ = nullptr;
}

} // namespace QV::FXF::COMP
