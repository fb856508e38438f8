#include "ab/editor/EditorQt.h"
#include "qt/QrcUrlInterceptor.h"
#include "qt/QuickWindow.h"

#include <QDirIterator>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>

#include <chrono>

namespace QV::AB {

namespace {

constexpr QSize errorWindowSize{800, 600};

/// Saving a file is a burst of changes, which is to count as one.
constexpr std::chrono::milliseconds reloadDelay{100};

void logErrors(const QList<QQmlError>& errors) {
    for (const QQmlError& error : errors)
        qDebug() << error;
}

} // namespace

void EditorQt::DeleteLater::operator()(QQmlEngine* engine) const {
    engine->deleteLater();
}

void EditorQt::addUrlRedirection(const QString& prefix, const QString& replacement) {
    if (!urlInterceptor_) urlInterceptor_ = std::make_shared<qv::qt::QrcUrlInterceptor>();
    urlInterceptor_->addRedirection(prefix, replacement);
}

void EditorQt::openQuickViewWithUrlAndProperties(const QUrl& url, const ContextObjects& objects, QSize defaultSize,
                                                 const QUrl& watchUrl) {
    createQuickWindow();
    instantiateComponent(url, objects);
    if (!rootItem_) {
        size_ = defaultSize;
        window_->resize(size_);
    }
    reloadOnChange({watchUrl}, [=, this] { instantiateComponent(url, objects); });
}

EditorQt::Engine EditorQt::createEngine() {
    Engine engine(std::make_unique<QQmlEngine>().release());
    if (urlInterceptor_) {
        engine->addUrlInterceptor(urlInterceptor_.get());
        // The engine outlives the editor, and its connection keeps the interceptor for it.
        connect(engine.get(), &QObject::destroyed, [keptAlive = urlInterceptor_] {});
    }
    configureEngine(*engine);
    for (const QString& path : std::as_const(importPaths_))
        engine->addImportPath(path);
    engine->setOutputWarningsToStandardError(false);
    connect(engine.get(), &QQmlEngine::warnings, logErrors);
    return engine;
}

void EditorQt::instantiateComponent(const QUrl& url, const ContextObjects& objects) {
    loadingEngine_ = createEngine();
    for (const auto& [name, object] : objects.asKeyValueRange())
        loadingEngine_->rootContext()->setContextProperty(name, object);

    auto* const component = new QQmlComponent(loadingEngine_.get(), loadingEngine_.get());
    component->loadUrl(url);
    if (component->isLoading())
        connect(component, &QQmlComponent::statusChanged, this, [this, component] { finishLoading(*component); });
    else
        finishLoading(*component);
}

void EditorQt::finishLoading(QQmlComponent& component) {
    // A load that was overtaken, or whose view has gone, may still report before its engine is deleted.
    if (component.isLoading() || component.engine() != loadingEngine_.get()) return;

    Engine engine = std::move(loadingEngine_);
    if (component.isReady()) showScene(component, std::move(engine));
    if (component.isError()) showLoadError(component);
}

void EditorQt::showScene(QQmlComponent& component, Engine engine) {
    if (rootItem_) {
        rootItem_->disconnect(this);
        rootItem_->deleteLater();
    }
    std::unique_ptr<QObject> root(component.create());
    rootItem_ = qobject_cast<QQuickItem*>(root.get());
    engine_ = std::move(engine);
    engineCreated(*engine_);

    if (rootItem_) {
        rootItem_->setParentItem(window_->canvas());
        root.release()->setParent(window_.get());
        for (const auto signal : {&QQuickItem::widthChanged, &QQuickItem::heightChanged, &QQuickItem::scaleChanged})
            connect(rootItem_, signal, this, &EditorQt::syncFromRootItem);
        syncFromRootItem();
    }
    emit onQMLLoadComplete();
}

void EditorQt::showLoadError(QQmlComponent& component) {
    logErrors(component.errors());
    window_->resize(errorWindowSize);
    window_->setColor(Qt::red);
    emit onQMLLoadError(&component);
}

void EditorQt::reloadOnChange(const QList<QUrl>& watchUrls, std::function<void()> reload) {
    QStringList paths;
    for (const QUrl& url : watchUrls) {
        if (url.isLocalFile()) {
            QDirIterator entries(url.toLocalFile(), QDir::AllEntries | QDir::NoDotDot, QDirIterator::Subdirectories);
            while (entries.hasNext())
                paths.append(entries.next());
        } else if (!url.isEmpty()) {
            qDebug("reloadOnChange=true specified but Url is not a local file.");
        }
    }

    // A watcher takes one of the few notification queues that a user may have, so there is none without need.
    fileWatcher_.reset();
    if (paths.isEmpty()) return;
    fileWatcher_ = std::make_unique<QFileSystemWatcher>(paths);
    for (const auto signal : {&QFileSystemWatcher::fileChanged, &QFileSystemWatcher::directoryChanged})
        connect(fileWatcher_.get(), signal, &reloadTimer_, qOverload<>(&QTimer::start));

    reloadTimer_.setSingleShot(true);
    reloadTimer_.setInterval(reloadDelay);
    reloadTimer_.disconnect();
    connect(&reloadTimer_, &QTimer::timeout, this, std::move(reload));
}

} // namespace QV::AB
