#include "gp/values/Uuid.h"

#include "gp/text/Digest.h"
#include "platform/os/Process.h"

#include <boost/random/taus88.hpp>

#include <atomic>
#include <bit>

namespace QV::GP {
namespace {

Uuid markedAsRandom(Uuid uuid) {
    constexpr std::size_t versionByte = 6;
    constexpr std::size_t variantByte = 8;
    uuid.bytes[versionByte] = (uuid.bytes[versionByte] & 0x0F) | 0x40;
    uuid.bytes[variantByte] = (uuid.bytes[variantByte] & 0x3F) | 0x80;
    return uuid;
}

std::uint32_t randomSeed() {
    std::array<std::uint8_t, sizeof(std::uint32_t)> bytes{};
    PLATFORM::fillWithRandomBytes(bytes);
    return std::bit_cast<std::uint32_t>(bytes);
}

} // namespace

Uuid generateRandomUuid() {
    Uuid uuid;
    PLATFORM::fillWithRandomBytes(uuid.bytes);
    return markedAsRandom(uuid);
}

Uuid sharedRandomGenerator() {
    static boost::random::taus88 engine(randomSeed());
    static std::atomic_flag busy;
    if (busy.test_and_set(std::memory_order_acquire)) return generateRandomUuid();

    std::array<std::uint32_t, 4> draws{};
    for (std::uint32_t& draw : draws)
        draw = engine();
    busy.clear(std::memory_order_release);
    return markedAsRandom(std::bit_cast<Uuid>(draws));
}

std::string uuidToString(const Uuid& uuid) {
    std::string text = toHex(uuid.bytes);
    for (const std::size_t dash : {8, 13, 18, 23})
        text.insert(dash, 1, '-');
    return text;
}

} // namespace QV::GP
