#pragma once

#include "gp/storage/StorageStreams.h"

namespace QV::AB {

/// Gives the stream a fresh buffer to write a state into.
inline GP::Stream& openForSaving(GP::MemoryStream& stream) {
    constexpr std::uint64_t growthStep = 0x40000;
    stream.storage().close();
    stream.storage().create(GP::OpenMode::ReadWrite, growthStep, growthStep);
    return stream;
}

/// Lets the stream read the host's bytes where they are.
inline GP::Stream& openForLoading(GP::MemoryStream& stream, std::span<const std::uint8_t> bytes) {
    stream.storage().open(GP::OpenMode::Read, bytes.data(), bytes.size());
    return stream;
}

} // namespace QV::AB
