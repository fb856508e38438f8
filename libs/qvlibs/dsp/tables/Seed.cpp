/*
 * Seeds the shared counter from the system's random source.
 */
#include "dsp/tables/Seed.h"

#include <random>

namespace QV::DSP {

std::atomic<std::uint32_t> seedCounter{std::random_device{}()};

} // namespace QV::DSP
