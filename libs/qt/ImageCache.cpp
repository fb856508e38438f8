#include "qt/ImageCache.h"

#include "platform/os/Process.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimerEvent>
#include <private/qeventdispatcher_unix_p.h>
#include <private/qquickpixmapcache_p.h>

#include <atomic>
#include <utility>
#include <vector>

namespace qv::qt {

namespace {

/// The cache is a static of Qt Quick's library, and touching it after the exit has destroyed it would crash. The exit
/// handler that sets this is made after the cache, and so runs before it goes.
std::atomic<bool> cacheEnding = false;

} // namespace

void prepareImageCache() {
    [[maybe_unused]] static const bool watched =
        (QQuickPixmap::purgeCache(), QV::PLATFORM::callAtExit([] { cacheEnding = true; }), true);
}

void releaseImageCache() {
    if (cacheEnding) return;
    QQuickPixmap::purgeCache();

    // The cache stops its timer only when the timer finds it empty. So it is given the timer's event now, found in
    // the thread's list of timers, the one way to reach a cache that Qt keeps to itself.
    auto* const dispatcher = qobject_cast<QEventDispatcherUNIX*>(QThread::currentThread()->eventDispatcher());
    if (!dispatcher) return;
    std::vector<std::pair<QPointer<QObject>, int>> due;
    for (const QTimerInfo* timer :
         static_cast<QEventDispatcherUNIXPrivate*>(QObjectPrivate::get(dispatcher))->timerList)
        if (timer->obj->inherits("QQuickPixmapStore")) due.emplace_back(timer->obj, timer->id);
    for (auto& [cache, id] : due) {
        QTimerEvent event(id);
        if (cache) QCoreApplication::sendEvent(cache, &event);
    }
}

} // namespace qv::qt
