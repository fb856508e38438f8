#pragma once

#include "ab/editor/Editor.h"
#include "fxf/comp/IComponentUI.h"

#include <QBasicTimer>
#include <QMap>
#include <QObject>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class QQmlContext;
class QWindow;

namespace QV::FXF::APP {
class EditorQt;
class PresetHost;
} // namespace QV::FXF::APP

namespace QV::FXF::COMP {

class Component;
class ParameterBridgeQt;
class QPluginHeader;

/// A component as QML sees it, under the name "ui". A product derives from it and adds its parameter objects.
/// UI thread.
class QComponentUI : public QObject, public IComponentUI {
    Q_OBJECT
    Q_PROPERTY(bool isRVXCompactView READ isRVXCompactView NOTIFY isRVXCompactViewChanged)
    Q_PROPERTY(QVariantMap parameters READ parameters NOTIFY parametersChanged)
    Q_PROPERTY(QVariantList floatParameters READ floatParameters NOTIFY floatParametersChanged)
    Q_PROPERTY(QVariantMap visualizationParameters READ visualizationParameters CONSTANT)
    Q_PROPERTY(float viewScaleFactor READ viewScaleFactor NOTIFY viewScaleFactorChanged)
    Q_PROPERTY(bool transitionsEnabled READ transitionsEnabled NOTIFY transitionsEnabledChanged)

public:
    /// The preset host must have a preset manager.
    QComponentUI(Component& component, APP::PresetHost& presetHost, QObject* parent);
    ~QComponentUI() override;

    /// Null once the component has been released.
    Component* component() const { return component_; }
    QPluginHeader& header() const { return *header_; }

    bool isRVXCompactView() const { return compactView_; }
    QVariantMap parameters() const { return parameters_; }
    QVariantList floatParameters() const { return floatParameters_; }
    QVariantMap visualizationParameters() const { return visualizationParameters_; }
    float viewScaleFactor() const;
    bool transitionsEnabled() const { return transitionsEnabled_; }

    /// A new object for the parameter, which lives as long as this one unless it is deleted earlier.
    template <typename ParameterUI>
    ParameterUI* add(std::string_view identifier) {
        return std::make_unique<ParameterUI>(*this, identifier).release();
    }

    /// Has the editor load the scene with this object's help, and becomes the component's UI.
    void showIn(APP::EditorQt& editor);

    /// What the QML needs while it loads, by name.
    QMap<QString, QObject*> contextObjects(QObject* editor);
    /// Adds the header's menus, which have to wait for the editor's window.
    virtual void initQmlContext(QWindow* editorWindow, QQmlContext& rootContext);

    /// Once the QML has loaded, so that it does not animate its way to the initial values.
    void enableTransitions();
    /// Polls the parameters now, and then once a frame.
    void startUpdateTimer();
    void stopTimers();

public slots:
    void setRVXViewMode(QV::AB::Editor::eRVXViewMode mode);

signals:
    void isRVXCompactViewChanged();
    void parametersChanged();
    void floatParametersChanged();
    void viewScaleFactorChanged();
    void transitionsEnabledChanged();

protected:
    void timerEvent(QTimerEvent* event) override;

    /// For a product that hands QML its parameters by key or in a row, and not as named properties.
    QVariantMap parameters_;
    QVariantList floatParameters_;
    QVariantMap visualizationParameters_;

private:
    friend ParameterBridgeQt;

    void addBridge(ParameterBridgeQt& bridge) { bridges_.push_back(&bridge); }
    void removeBridge(ParameterBridgeQt& bridge) { std::erase(bridges_, &bridge); }
    void pollParameters();

    void onViewSizeChanged() override { emit viewScaleFactorChanged(); }
    void onComponentReleased() override;

    Component* component_;
    QPluginHeader* const header_;
    QBasicTimer updateTimer_;
    std::uint64_t polls_ = 0;
    bool compactView_ = false;
    bool transitionsEnabled_ = false;
    std::vector<ParameterBridgeQt*> bridges_;
};

} // namespace QV::FXF::COMP
