#pragma once

#include <functional>

namespace QV::TEST {

/// Calls that an audio thread must not make.
struct Hazards {
    int heapCalls = 0;
    int blockingCalls = 0;
};

/// Counts what `work` does on the calling thread, in whichever library. A program that has this replaces the C
/// library's allocator and lock functions with ones that count.
Hazards watch(const std::function<void()>& work);

} // namespace QV::TEST
