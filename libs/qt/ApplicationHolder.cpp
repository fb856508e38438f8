#include "qt/ApplicationHolder.h"

#include "gp/runtime/Module.h"
#include "platform/desktop/GuiApplication.h"
#include "qt/MessageBox.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QThread>
#include <private/qcoreapplication_p.h>

namespace qv::qt {

namespace {

void flushDeferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

ApplicationHolder::ApplicationHolder(const std::string& applicationName, const std::function<void()>& startUp)
    : isOurs_(QCoreApplication::instance() == nullptr) {
    if (isOurs_) QCoreApplication::setAttribute(Qt::AA_PluginApplication);
    application_ = std::make_unique<QV::PLATFORM::GuiApplication>();
    if (isOurs_) {
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
        QCoreApplication::setApplicationName(QString::fromStdString(applicationName));
        if (const QString path = moduleFilePath(); !path.isEmpty())
            QCoreApplicationPrivate::setApplicationFilePath(path);
    }
    QV::GP::setMessageBoxHandler(showMessageBox);
    if (startUp) startUp();
}

ApplicationHolder::~ApplicationHolder() {
    reset();
}

void ApplicationHolder::reset() {
    if (!application_) return;
    flushDeferredDeletes();
    // The last animation to end, also one deleted just now, stops Qt's animation timers by queued calls. Lost with
    // the application, they would leave a timer of this thread running into the next application, on an event
    // dispatcher that no longer exists, and its animations would never tick.
    if (isOurs_) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        flushDeferredDeletes();
    }
    application_.reset();
}

void installDeferredDeleteFlush() {
    // A host's dispatcher outlives the module, which may start any number of times.
    static QMetaObject::Connection connection;
    QObject::disconnect(connection);

    QThread* const thread = QThread::currentThread();
    connection = QObject::connect(thread->eventDispatcher(), &QAbstractEventDispatcher::aboutToBlock, thread, [thread] {
        if (thread->loopLevel() == 0) flushDeferredDeletes();
    });
}

QString moduleFilePath() {
    return QString::fromStdString(QV::GP::modulePath().string());
}

bool canShowWindows() {
    return QV::PLATFORM::GuiApplication::hasDisplay();
}

} // namespace qv::qt
