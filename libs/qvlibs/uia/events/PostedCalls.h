#pragma once

#include "platform/desktop/thread/WakeUp.h"
#include "uia/events/Lifetime.h"

#include <functional>
#include <mutex>
#include <vector>

namespace QV::UIA {

/// Calls on their way to the UI thread, where this object lives. What has not run at its end is dropped,
/// also when one of the calls brings that end about.
class PostedCalls {
public:
    /// Any thread. Calls run in the order of posting, with no lock held.
    void post(std::function<void()> call);

private:
    using Batch = std::vector<std::function<void()>>;

    void runBatch();

    std::mutex mutex_;
    Batch pending_;
    Batch spare_; ///< The last batch's storage, for reuse.
    Lifetime life_;
    PLATFORM::WakeUp wakeUp_{[this] { runBatch(); }};
};

} // namespace QV::UIA
