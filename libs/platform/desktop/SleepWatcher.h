#pragma once

#include <QObject>

#include <functional>

namespace QV::PLATFORM {

/// Tells when the machine is about to sleep and when it has woken, as the login manager announces it. Silent on a
/// system without one. UI thread only.
class SleepWatcher final : public QObject {
    Q_OBJECT

public:
    /// May destroy the watcher.
    using Handler = std::function<void(bool suspending)>;

    explicit SleepWatcher(Handler handler);

private Q_SLOTS:
    void onPrepareForSleep(bool suspending);

private:
    Handler handler_;
};

} // namespace QV::PLATFORM
