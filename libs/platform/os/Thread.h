#pragma once

#include <string>
#include <system_error>

namespace QV::PLATFORM {

/// Names the calling thread for debuggers. The system refuses more than 15 bytes.
bool setThreadName(const std::string& name);

/// Lets the calling thread, and the threads that it starts, give way to those of normal priority.
std::error_code lowerThreadPriority();

/// Call first thing in every `catch (...)`. A thread that is cancelled or ends early is unwound like an exception,
/// and the process aborts when a handler keeps that unwinding from going on.
void rethrowIfThreadEnds();

/// Keeps the calling thread from being cancelled while this lives, and restores what it was before. Around each call
/// of a host's that may hand work to another thread: a thread cancelled inside one would leave that work half done,
/// and the other thread waiting for it. The cancellation takes effect at the host's next cancellation point instead.
class CancellationHold {
public:
    CancellationHold() noexcept;
    ~CancellationHold();
    CancellationHold(const CancellationHold&) = delete;
    CancellationHold& operator=(const CancellationHold&) = delete;

private:
    int previousState_ = 0;
};

} // namespace QV::PLATFORM
