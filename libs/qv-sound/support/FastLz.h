#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

/// The FastLZ token format, levels 1 and 2, in which subtrees are stored.
namespace QV::SOUND::FASTLZ {

/// Packs at level 1 below 64 KiB and at level 2 from there on. The input must be smaller than 4 GiB.
std::vector<std::uint8_t> compress(std::span<const std::uint8_t> raw);

/// Returns the number of bytes produced: 0 when the tokens are damaged or do not fit the destination.
std::size_t decompress(std::span<const std::uint8_t> packed, std::span<std::uint8_t> destination);

/// No sequence of that many packed bytes expands to more than this.
std::uint64_t maxExpandedSize(std::size_t packedSize);

} // namespace QV::SOUND::FASTLZ
