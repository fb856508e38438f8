#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QCoreApplication;

namespace QV::PLATFORM {

class WakeUp;

/// What stands behind UiThread.h and `GuiApplication`: it decides which thread is the UI thread, carries calls to it
/// and back, and runs the module's own thread.
class UiDispatcher {
public:
    using Work = std::function<void()>;
    using ApplicationFactory = std::unique_ptr<QCoreApplication> (*)();

    /// Never destroyed, as its thread never ends.
    static UiDispatcher& instance();

    static bool isUiThread();
    static bool hasCaller();
    static std::thread::id callerThread();
    void runOnUiThread(const Work& work);
    void runOnCaller(const Work& work);

    /// Counts a user of the Qt application, and creates one when the process has none. UI thread.
    void retainApplication(ApplicationFactory create);
    void releaseApplication();

private:
    struct Job;
    using Lock = std::unique_lock<std::mutex>;

    enum class Phase { Running, Exiting, WoundDown };

    UiDispatcher();

    QCoreApplication* hostApplication() const;
    bool runsInPlace() const;
    void wakeUiThread();
    void runAcross(Job& outer, const Work& work);
    void await(Lock& lock, Job& job);
    void execute(Lock& lock, Job& job);
    void serveQueue(Lock& lock);

    [[noreturn]] void runOwnThread();
    void pumpEvents(Lock& lock);
    void onWakeUp();
    void deleteApplication(Lock& lock);

    static void watchForExit();
    void onExit();
    void windDown(Lock& lock);

    static inline std::atomic<std::thread::id> uiThread_;
    static thread_local Job* currentJob_;

    const int process_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job*> queue_;
    std::thread::id ownThread_;

    int applicationUsers_ = 0;
    std::unique_ptr<QCoreApplication> application_; ///< Empty while a host's application is in use.
    bool applicationOnOwnThread_ = false;           ///< Also while it is being made and deleted.
    std::unique_ptr<WakeUp> wakeUp_;
    bool pumping_ = false;
    Phase phase_ = Phase::Running;
};

} // namespace QV::PLATFORM
