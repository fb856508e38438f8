#pragma once

namespace QV::PLATFORM {

/// For the calling thread: masks and clears all exceptions, rounds to nearest, and treats denormals as zero.
void disableTrapsAndDenormals();

} // namespace QV::PLATFORM
