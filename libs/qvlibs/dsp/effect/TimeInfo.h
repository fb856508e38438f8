#pragma once

#include <cstdint>

namespace QV::DSP {

/// The host's time at the start of a block.
struct TimeInfo {
    static constexpr std::uint32_t playingFlag = 1u << 1;

    std::uint32_t flags = 0;
    double samplePosition = 0;
    double songPosition = 0; ///< In quarter notes.
    float tempo = 120;       ///< In beats per minute.
};

} // namespace QV::DSP
