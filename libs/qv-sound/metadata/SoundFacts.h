#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace QV::SOUND {

/// What a sound is for, numbered by the lowest of its four device-type flags. Stored data may hold any value.
enum class SoundKind : std::int32_t { None = 0, Instrument = 1, Effect = 2, ThirdDevice = 3, FourthDevice = 4 };

SoundKind kindOfFlags(std::uint32_t deviceTypeFlags);

/// The fields of a sound's description that are the same in memory and in the stored form.
struct SoundFacts {
    static constexpr std::size_t maxBankPathLength = 3;
    static constexpr std::int32_t unknownCount = -1;

    std::string soundName;
    std::string author;
    std::string vendor;
    std::string comment;
    std::string icon;
    std::vector<std::string> bankPath;
    std::uint32_t formatMajorVersion = 1;
    std::uint32_t formatMinorVersion = 0;
    SoundKind kind = SoundKind::None;
    std::int32_t inputCount = unknownCount;
    std::int32_t outputCount = unknownCount;
    std::uint32_t tempoTimesTen = 0;
    std::uint32_t processorUsage = 0;
    std::uint32_t memoryUsage = 0;
    std::uint32_t loadTime = 0;

    bool operator==(const SoundFacts&) const = default;
};

} // namespace QV::SOUND
