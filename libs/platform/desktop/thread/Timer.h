#pragma once

#include <chrono>
#include <functional>
#include <memory>

class QTimer;

namespace QV::PLATFORM {

/// A repeating timer of the UI thread. Its handler may stop or destroy it.
class Timer {
public:
    explicit Timer(std::function<void()> handler);
    ~Timer();

    void start(std::chrono::milliseconds period);
    void stop();
    bool isRunning() const;

private:
    std::unique_ptr<QTimer> timer_;
};

} // namespace QV::PLATFORM
