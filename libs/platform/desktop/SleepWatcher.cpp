#include "platform/desktop/SleepWatcher.h"

#include <QDBusConnection>

namespace QV::PLATFORM {

SleepWatcher::SleepWatcher(Handler handler) : handler_(std::move(handler)) {
    QDBusConnection::systemBus().connect("org.freedesktop.login1", "/org/freedesktop/login1",
                                         "org.freedesktop.login1.Manager", "PrepareForSleep", this,
                                         SLOT(onPrepareForSleep(bool)));
}

void SleepWatcher::onPrepareForSleep(bool suspending) {
    const Handler handler = handler_;
    handler(suspending);
}

} // namespace QV::PLATFORM
