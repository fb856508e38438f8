/*
 * Short helpers that let storage tests read, write and compare bytes as strings.
 */
#pragma once

#include "gp/storage/IStorage.h"

#include <string>
#include <string_view>

namespace QV::TEST {

/// What one read of `count` bytes delivers.
inline std::string take(GP::IStorage& storage, std::size_t count) {
    std::string bytes(count, '#');
    // Cuts the filler that a short read leaves, so the length tells how much arrived.
    bytes.resize(storage.read(bytes.data(), count));
    return bytes;
}

inline std::uint64_t put(GP::IStorage& storage, std::string_view bytes) {
    return storage.write(bytes.data(), bytes.size());
}

template <typename Number>
std::string littleEndian(Number number) {
    // Copies the number's memory as it lies, which is little-endian on a little-endian machine.
    return {reinterpret_cast<const char*>(&number), sizeof number};
}

} // namespace QV::TEST
