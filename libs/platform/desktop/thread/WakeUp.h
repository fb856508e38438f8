#pragma once

#include "platform/os/Descriptor.h"

#include <functional>
#include <memory>

class QSocketNotifier;

namespace QV::PLATFORM {

/// Lets any thread make the UI thread run a handler. Made and destroyed on the UI thread.
class WakeUp {
public:
    explicit WakeUp(std::function<void()> handler);
    ~WakeUp();

    /// Never blocks or allocates. Signals that arrive before the handler starts count as one.
    void signal() const;

private:
    Descriptor descriptor_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace QV::PLATFORM
