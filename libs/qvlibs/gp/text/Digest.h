#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace QV::GP {

enum class DigestKind : std::int32_t { Md5 = 1, Sha1 = 2, Sha256 = 3 };

/// Empty for an unknown kind, and when the system refuses the algorithm.
std::vector<std::uint8_t> computeDigest(std::span<const std::uint8_t> bytes, DigestKind kind);
std::string digestToHex(std::string_view text, DigestKind kind);

/// Lower case, without separators.
std::string toHex(std::span<const std::uint8_t> bytes);

/// RFC 4648 with padding and without line breaks.
std::string toBase64(std::span<const std::uint8_t> bytes);
std::string toBase64(std::string_view bytes);

} // namespace QV::GP
