#include "platform/desktop/thread/UiDispatcher.h"

#include "platform/desktop/thread/EventLoop.h"
#include "platform/desktop/thread/ExitHandler.h"
#include "platform/desktop/thread/WakeUp.h"
#include "platform/os/Process.h"
#include "platform/os/Thread.h"

#include <QCoreApplication>
#include <QThread>
#include <pthread.h>
#include <unistd.h>

#include <utility>

namespace QV::PLATFORM {

namespace {

/// A host callback may be waiting for another host thread that is itself waiting for us. After this long the UI
/// thread lets other callers in. Letting them in at once would bury the first call under one that may need its locks.
constexpr std::chrono::milliseconds callbackPatience{250};

/// Enough to finish drawing a frame on an overloaded machine.
constexpr std::chrono::seconds exitPatience{20};

} // namespace

/// Work that one thread runs while another waits. The runner can ask the waiter for work in return, which is how a
/// callback goes to the host's thread and how the host's answering call comes back.
struct UiDispatcher::Job {
    enum class Runner { UiThread, UiThreadInPlace, Caller };

    const Work& work;
    Runner runner = Runner::UiThread;
    Job* request = nullptr;
    bool done = false;
    std::exception_ptr error = nullptr;
    std::thread::id caller = std::this_thread::get_id();
};

thread_local UiDispatcher::Job* UiDispatcher::currentJob_ = nullptr;

UiDispatcher::UiDispatcher() : process_(getpid()) {}

UiDispatcher& UiDispatcher::instance() {
    static auto* const dispatcher = new UiDispatcher;
    return *dispatcher;
}

bool UiDispatcher::isUiThread() {
    return uiThread_.load() == std::this_thread::get_id();
}

// The audio thread may ask, and its first touch of a thread-local variable would allocate.
bool UiDispatcher::hasCaller() {
    return isUiThread() && currentJob_;
}

std::thread::id UiDispatcher::callerThread() {
    return hasCaller() ? currentJob_->caller : std::this_thread::get_id();
}

void UiDispatcher::runOnUiThread(const Work& work) {
    if (currentJob_) return currentJob_->runner == Job::Runner::Caller ? runAcross(*currentJob_, work) : work();

    watchForExit();
    Job job{work};
    Lock lock(mutex_);
    if (runsInPlace()) {
        job.runner = Job::Runner::UiThreadInPlace;
        execute(lock, job);
    } else {
        wakeUiThread();
        queue_.push_back(&job);
        await(lock, job);
    }
    if (job.error) std::rethrow_exception(job.error);
}

void UiDispatcher::runOnCaller(const Work& work) {
    if (hasCaller() && currentJob_->runner == Job::Runner::UiThread) return runAcross(*currentJob_, work);
    work();
}

QCoreApplication* UiDispatcher::hostApplication() const {
    return applicationOnOwnThread_ ? nullptr : QCoreApplication::instance();
}

bool UiDispatcher::runsInPlace() const {
    // This holds even for a host that has deleted its application before closing us.
    if (applicationUsers_ > 0 && isUiThread()) return true;
    if (const auto* application = hostApplication()) return application->thread() == QThread::currentThread();
    return std::this_thread::get_id() == ownThread_;
}

void UiDispatcher::wakeUiThread() {
    if (auto* application = hostApplication()) {
        const auto serve = [this] {
            Lock lock(mutex_);
            serveQueue(lock);
        };
        QMetaObject::invokeMethod(application, serve, Qt::QueuedConnection);
    } else if (ownThread_ == std::thread::id()) {
        std::thread thread([this] { runOwnThread(); });
        ownThread_ = thread.get_id();
        thread.detach();
    } else if (wakeUp_) {
        wakeUp_->signal();
    }
    changed_.notify_all();
}

void UiDispatcher::runAcross(Job& outer, const Work& work) {
    Job job{work, outer.runner == Job::Runner::Caller ? Job::Runner::UiThread : Job::Runner::Caller};
    Lock lock(mutex_);
    outer.request = &job;
    changed_.notify_all();
    await(lock, job);
    if (job.error) std::rethrow_exception(job.error);
}

void UiDispatcher::await(Lock& lock, Job& job) {
    const auto patienceEnd = std::chrono::steady_clock::now() + callbackPatience;
    while (!job.done) {
        if (job.request) {
            execute(lock, *std::exchange(job.request, nullptr));
        } else if (job.runner != Job::Runner::Caller || queue_.empty()) {
            changed_.wait(lock);
        } else if (std::chrono::steady_clock::now() < patienceEnd) {
            changed_.wait_until(lock, patienceEnd);
        } else {
            serveQueue(lock);
        }
    }
}

void UiDispatcher::execute(Lock& lock, Job& job) {
    if (job.runner != Job::Runner::Caller) uiThread_ = std::this_thread::get_id();
    Job* const outer = std::exchange(currentJob_, &job);
    lock.unlock();
    try {
        job.work();
    } catch (...) {
        rethrowIfThreadEnds();
        job.error = std::current_exception();
    }
    lock.lock();
    currentJob_ = outer;
    job.done = true;
    changed_.notify_all();
}

// Only the calls that are there now, so that busy hosts leave room for timers and input.
void UiDispatcher::serveQueue(Lock& lock) {
    for (auto count = queue_.size(); count > 0 && !queue_.empty(); --count) {
        Job& job = *queue_.front();
        queue_.pop_front();
        execute(lock, job);
    }
}

void UiDispatcher::runOwnThread() {
    pthread_setname_np(pthread_self(), "Vantrel UI");
    Lock lock(mutex_);
    while (true) {
        if (!hostApplication()) serveQueue(lock);
        if (phase_ == Phase::Exiting) {
            windDown(lock);
        } else if (applicationOnOwnThread_ && phase_ == Phase::Running) {
            pumpEvents(lock);
        } else {
            changed_.wait(lock, [this] { return phase_ == Phase::Exiting || (!queue_.empty() && !hostApplication()); });
        }
    }
}

void UiDispatcher::pumpEvents(Lock& lock) {
    if (!queue_.empty()) wakeUp_->signal();
    pumping_ = true;
    lock.unlock();
    reportingFailure(waitForEvents);
    lock.lock();
    pumping_ = false;
    if (applicationUsers_ == 0) deleteApplication(lock);
}

// Calls normally run between two rounds of events, where they may delete the application. A menu or a message box
// keeps a round going, and the host must not hang meanwhile.
void UiDispatcher::onWakeUp() {
    Lock lock(mutex_);
    if (QThread::currentThread()->loopLevel() > 0) serveQueue(lock);
    if (!queue_.empty()) wakeUp_->signal();
}

void UiDispatcher::retainApplication(ApplicationFactory create) {
    Lock lock(mutex_);
    uiThread_ = std::this_thread::get_id();
    if (!QCoreApplication::instance()) {
        applicationOnOwnThread_ = uiThread_.load() == ownThread_;
        lock.unlock();
        try {
            application_ = create();
            lock.lock();
            if (applicationOnOwnThread_) wakeUp_ = std::make_unique<WakeUp>([this] { onWakeUp(); });
        } catch (...) {
            if (!lock) lock.lock();
            deleteApplication(lock);
            throw;
        }
    }
    [[maybe_unused]] static const bool registered = (callAtExit([] { instance().onExit(); }), true);
    ++applicationUsers_;
}

void UiDispatcher::releaseApplication() {
    Lock lock(mutex_);
    if (--applicationUsers_ == 0 && !pumping_ && phase_ == Phase::Running) deleteApplication(lock);
}

void UiDispatcher::deleteApplication(Lock& lock) {
    wakeUp_.reset();
    lock.unlock();
    application_.reset();
    lock.lock();
    applicationOnOwnThread_ = false;
}

// Whatever Qt and the graphics driver set up after our `callAtExit` is gone before that is called. The exiting thread's
// own variables go before any static, though, and only the main thread's end is known to be the process's.
void UiDispatcher::watchForExit() {
    struct Watch {
        ~Watch() { instance().onExit(); }
    };
    if (gettid() != getpid()) return;
    [[maybe_unused]] thread_local const Watch watch;
}

// A host may exit with instances open. Their timers and windows must not run on while the process takes its statics
// apart, and what is left of the host must hear no more from them. Calls are still served, for a host that closes
// its instances late.
void UiDispatcher::onExit() {
    if (getpid() != process_) return; // A forked child has no UI thread.
    noteProcessExit();
    Lock lock(mutex_);
    if (phase_ != Phase::Running || !wakeUp_ || isUiThread()) return;
    phase_ = Phase::Exiting;
    wakeUiThread();

    // From within a callback, the UI thread is waiting for this one.
    if (!currentJob_) changed_.wait_for(lock, exitPatience, [this] { return phase_ == Phase::WoundDown; });
}

void UiDispatcher::windDown(Lock& lock) {
    lock.unlock();
    ExitHandler::runAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    lock.lock();
    phase_ = Phase::WoundDown;
    changed_.notify_all();
}

} // namespace QV::PLATFORM
