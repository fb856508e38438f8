#pragma once

#include "gp/storage/StorageStreams.h"

#include <cstdint>
#include <span>

namespace QV::SOUND {

/// Reads bytes that outlive it.
class SpanReader final : public GP::MemoryStream {
public:
    explicit SpanReader(std::span<const std::uint8_t> bytes) {
        storage().open(GP::OpenMode::Read, bytes.data(), bytes.size());
    }
};

/// Collects what is written, in a buffer that doubles as needed.
class ScratchWriter final : public GP::MemoryStream {
public:
    ScratchWriter() { storage().createGrowing(GP::OpenMode::ReadWrite, initialSize, 1.0f); }

    /// The bytes before the position.
    std::span<const std::uint8_t> written() const { return storage().written(); }

private:
    static constexpr std::uint64_t initialSize = 1024;
};

} // namespace QV::SOUND
