#pragma once

#include "ab/editor/Editor.h"
#include "ab/editor/EditorQtHybridContentHost.h"
#include "qt/QuickWindow.h"

#include <QFileSystemWatcher>
#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

class QQmlComponent;
class QQmlEngine;
class QQuickItem;
class QWindow;

Q_MOC_INCLUDE(<QQmlComponent>)

namespace qv::qt {
class QrcUrlInterceptor;
} // namespace qv::qt

namespace QV::AB {

/// An editor that shows a QML scene. The scaled size of the scene's root item is the editor's size, which the Qt
/// window and then the host follow. UI thread.
class EditorQt : public QObject, public Editor {
    Q_OBJECT
    Q_PROPERTY(QSize size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(bool keyboardGrabEnabled READ keyboardGrabEnabled WRITE setKeyboardGrabEnabled NOTIFY
                   keyboardGrabEnabledChanged)

public:
    using ContextObjects = QMap<QString, QObject*>;
    using EventFilter = std::function<bool(QObject*, QEvent*)>;

    explicit EditorQt(IInstrument* owner);
    ~EditorQt() override;

    EditorKind editorKind() const override { return EditorKind::Qt; }
    void open() override { createView(); }
    void didOpen() override;
    void didClose() override { destroyView(); }

    using Editor::setSize;
    UIA::Size getSize() const override;
    bool followsWindowSize() const override { return true; }
    std::optional<UIA::Size> minimumSize() const override;
    std::optional<UIA::Size> maximumSize() const override;
    std::optional<UIA::Size> preferredSize() const override { return getSize(); }
    void setScaleFactor(float) override {}

    /// Asks the visible items for their "automationParameter": parents before children, upper siblings first.
    std::int32_t parameterAtPosition(UIA::Point point) const override;

    /// Invalid until something has set it.
    QSize size() const { return size_; }
    bool keyboardGrabEnabled() const;

    /// Null while there is no view.
    QWindow* qtWindow() const;
    qv::qt::QuickWindow* quickWindow() const;
    QPoint mapToScreen(QPoint point) const;

    /// Both hold for scenes that are loaded afterwards.
    void addUrlRedirection(const QString& prefix, const QString& replacement);
    void addImportPath(const QString& path) { importPaths_.append(path); }

    /// Offers the events of the present Qt window to `filter`, which answers true to stop one.
    void setEventFilter(EventFilter filter);
    void clearEventFilter();
    bool eventFilter(QObject* watched, QEvent* event) override;

    UIA::HybridContentHost& hybridContentHost() { return hybridContentHost_; }
    virtual void updateHybridContent();
    void refreshHybridContent();

    /// Gives the editor's size to the Qt window and the scene.
    void syncWindowSize();
    void sizeRootItem();

    void destroyQtWindow();

public slots:
    void setSize(QSize size);
    void setKeyboardGrabEnabled(bool keyboardGrabEnabled);

signals:
    void sizeChanged(QSize newSize);
    void keyboardGrabEnabledChanged(bool keyboardGrabEnabled);
    void onQMLLoadComplete();
    void onQMLLoadError(QQmlComponent* component);

protected:
    /// Builds the view, with `openQuickViewWithUrlAndProperties`.
    virtual void createView() = 0;
    /// For every new engine, before it loads anything.
    virtual void configureEngine(QQmlEngine&) {}
    /// The engine's scene has become the one that shows.
    virtual void engineCreated(QQmlEngine&) {}

    /// `defaultSize` holds until a scene is ready. Changes below `watchUrl`, a local folder, load the scene again.
    void openQuickViewWithUrlAndProperties(const QUrl& url, const ContextObjects& objects, QSize defaultSize,
                                           const QUrl& watchUrl);

private:
    /// An engine may be in the middle of a call when it is let go of.
    struct DeleteLater {
        void operator()(QQmlEngine* engine) const;
    };
    using Engine = std::unique_ptr<QQmlEngine, DeleteLater>;

    void createQuickWindow();
    void checkWindowSize();
    void destroyView();
    void syncFromRootItem();
    QSize scaledRootSize() const;

    Engine createEngine();
    void instantiateComponent(const QUrl& url, const ContextObjects& objects);
    void finishLoading(QQmlComponent& component);
    void showScene(QQmlComponent& component, Engine engine);
    void showLoadError(QQmlComponent& component);
    void reloadOnChange(const QList<QUrl>& watchUrls, std::function<void()> reload);

    Engine engine_;
    Engine loadingEngine_;
    EditorQtHybridContentHost hybridContentHost_{*this};
    std::unique_ptr<qv::qt::QuickWindow> window_;
    QPointer<QQuickItem> rootItem_;
    QSize size_;
    bool sizePending_ = false;
    bool sizingRootItem_ = false;
    std::shared_ptr<qv::qt::QrcUrlInterceptor> urlInterceptor_;
    QStringList importPaths_;
    EventFilter eventFilter_;
    std::unique_ptr<QFileSystemWatcher> fileWatcher_;
    QTimer reloadTimer_;
};

} // namespace QV::AB
