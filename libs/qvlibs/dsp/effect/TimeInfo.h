#pragma once

#include <cstdint>

namespace QV::DSP {

/// The host's time at the start of a block.
struct TimeInfo {
    static constexpr std::uint32_t playingFlag = 1u << 1;
    static constexpr std::uint32_t loopingFlag = 1u << 2;
    static constexpr std::uint32_t loopValidFlag = 1u << 12;
    static constexpr std::uint32_t signatureValidFlag = 1u << 13;

    std::uint32_t flags = 0;
    double songPosition = 0; ///< In quarter notes.
    float tempo = 120;       ///< In beats per minute.
    double barStart = 0;     ///< In quarter notes, as are the loop's ends.
    double loopStart = 0;
    double loopEnd = 0;
    std::int32_t numerator = 4;
    std::int32_t denominator = 4;
};

} // namespace QV::DSP
