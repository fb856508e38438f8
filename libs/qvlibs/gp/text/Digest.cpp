#include "gp/text/Digest.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>

namespace QV::GP {
namespace {

const EVP_MD* algorithmOf(DigestKind kind) {
    switch (kind) {
    case DigestKind::Md5: return EVP_md5();
    case DigestKind::Sha1: return EVP_sha1();
    case DigestKind::Sha256: return EVP_sha256();
    }
    return nullptr;
}

std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

} // namespace

std::vector<std::uint8_t> computeDigest(std::span<const std::uint8_t> bytes, DigestKind kind) {
    const EVP_MD* algorithm = algorithmOf(kind);
    std::array<std::uint8_t, EVP_MAX_MD_SIZE> digest{};
    unsigned length = 0;
    if (!algorithm || !EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, algorithm, nullptr)) return {};
    return {digest.begin(), digest.begin() + length};
}

std::string digestToHex(std::string_view text, DigestKind kind) {
    return toHex(computeDigest(bytesOf(text), kind));
}

std::string toHex(std::span<const std::uint8_t> bytes) {
    constexpr std::string_view digits = "0123456789abcdef";
    std::string text;
    text.reserve(2 * bytes.size());
    for (const std::uint8_t byte : bytes) {
        text += digits[byte / digits.size()];
        text += digits[byte % digits.size()];
    }
    return text;
}

std::string toBase64(std::span<const std::uint8_t> bytes) {
    // OpenSSL counts in int, so it gets whole groups of three bytes a piece at a time.
    constexpr std::size_t groupsPerPiece = 1024;
    std::array<unsigned char, 4 * groupsPerPiece + 1> encoded;
    std::string text;
    while (!bytes.empty()) {
        const std::size_t count = std::min(bytes.size(), 3 * groupsPerPiece);
        const int length = EVP_EncodeBlock(encoded.data(), bytes.data(), static_cast<int>(count));
        text.append(encoded.begin(), encoded.begin() + length);
        bytes = bytes.subspan(count);
    }
    return text;
}

std::string toBase64(std::string_view bytes) {
    return toBase64(bytesOf(bytes));
}

} // namespace QV::GP
