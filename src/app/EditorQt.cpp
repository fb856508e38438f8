/*
 * Hosts the QML scene of one instance. createView loads the fonts and hands over to the component,
 * which calls back into loadMainComponent to open the main QML file; the window is then set up for
 * drawing and keyboard input. While it lives, the editor is registered with the preset host. By
 * switch, QML comes from a source folder through URL redirections instead of the built-in
 * resources.
 */
#include "fxf/app/EditorQt.h"

#include "fxf/app/AudioClass.h"
#include "fxf/app/Product.h"
#include "fxf/app/Settings.h"
#include "qt/Fonts.h"
#include "qt/Multisampling.h"
#include "uia/app/Application.h"
#include "uia/app/Framework.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace QV::FXF::APP {

namespace {

constexpr int samplesPerPixel = 8;

} // namespace

EditorQt::EditorQt(AudioClass& owner)
    : AB::EditorQt(&owner), presetHost_(owner.presetHost()),
      qmlSourceRoot_(QString::fromStdString(readQmlSourceRoot().string())) {
    presetHost_.setEditor(this);
    addImportPath(":/ColorSchemes");
    setSize(defaultSize);
}

EditorQt::~EditorQt() {
    // Another editor may have registered since, and its entry must stay.
    if (presetHost_.editor() == this) presetHost_.setEditor(nullptr);
}

void EditorQt::createView() {
    // The fonts are added before the scene is created, so that its first layout can find them.
    qv::qt::addApplicationFont(":/FXFCommon/font/Roboto-Regular.ttf");
    qv::qt::addApplicationFont(":/FXFCommon/font/Roboto-Medium.ttf");
    presetHost_.component().createUI(*this);

    qv::qt::QuickWindow* const window = quickWindow();
    // The component may have opened no scene, and then there is no window to set up.
    if (!window) return;
    window->setCanvasSamples(qv::qt::offeredSamples(samplesPerPixel));

    if (UIA::Application::instance() && UIA::hostFormat() != UIA::HostFormat::Standalone)
        connect(window, &QQuickWindow::activeFocusItemChanged, this, &EditorQt::grabKeyboardForText);
}

void EditorQt::grabKeyboardForText() {
    const QQuickItem* const item = quickWindow()->activeFocusItem();
    // With no focused item the grab is released, so keys are held only while text is being edited.
    // Types derived from these two match as well.
    setKeyboardGrabEnabled(item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")));
}

void EditorQt::loadMainComponent(const ContextObjects& objects, QSize sizeWithoutScene) {
    // Redirections have to be in place before the URL below is opened, or the scene loads the
    // built-in files.
    if (isSet(FeatureSwitch::QmlFromSource)) registerQmlSourcePaths();
    openQuickViewWithUrlAndProperties(QUrl("qrc:/MainComponent/MainComponent.qml"), objects, sizeWithoutScene, {});
}

void EditorQt::registerQmlSourcePaths() {
    addQmlSourcePath("/FXFCommon/", "/src/qt/qml/");
    // For a source folder named Echo, files under /MainComponent/ are read from
    // /Effects/Echo/src/qt/ below the source root.
    addQmlSourcePath("/MainComponent/", "/Effects/" + QString::fromStdString(product().sourceFolder) + "/src/qt/");
}

void EditorQt::addQmlSourcePath(const QString& prefix, const QString& folder) {
    if (qmlSourceRoot_.isEmpty()) return;
    const QString replacement = qmlSourceRoot_ + folder;
    addUrlRedirection(prefix, replacement);
    qDebug().noquote() << "Loading qrc:" + prefix + " qml source from: " + replacement;
}

QQmlEngine* EditorQt::engine() const {
    return engine_;
}

void EditorQt::engineCreated(QQmlEngine& engine) {
    // Held in a QPointer, which turns null by itself when the engine is destroyed.
    engine_ = &engine;
}

void EditorQt::didOpen() {
    AB::EditorQt::didOpen();
    COMP::Component::readTouchScreenMode();
}

void EditorQt::setRVXViewMode(eRVXViewMode mode) {
    // Setting the present mode again emits nothing, so a listener that writes the same mode back
    // does not start a loop.
    if (mode == RVXViewMode()) return;
    AB::EditorQt::setRVXViewMode(mode);
    emit RVXViewModeChanged(mode);
}

} // namespace QV::FXF::APP
