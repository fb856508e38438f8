#pragma once

#include <cstdint>

namespace QV::UIA {

/// The native timer that ticks an `EventTimerManager`.
class AbstractEventTimerManagerOsBridge {
public:
    virtual ~AbstractEventTimerManagerOsBridge() = default;

    virtual void start(std::int32_t periodMs) = 0;
    virtual void stop() = 0;
};

} // namespace QV::UIA
