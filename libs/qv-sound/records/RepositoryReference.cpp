/*
 * Stores a repository reference as a version word, the kind, two UTF-16 strings and the product
 * text, and joins the same fields with commas for display.
 */
#include "sound/records/RepositoryReference.h"

#include "sound/support/StreamAccess.h"

#include <fmt/core.h>

namespace QV::SOUND {
namespace {

constexpr std::uint32_t recordVersion = 1;

} // namespace

std::string RepositoryReference::toText() const {
    return fmt::format("{},{},{},{}", kind, productId.toText(), firstText, secondText);
}

bool RepositoryReference::write(GP::Stream& stream) const {
    stream.writeUInt32(recordVersion);
    stream.writeUInt32(kind);
    stream.writeUtf16String(firstText);
    stream.writeUtf16String(secondText);
    // ProductId::write does not report whether its string arrived, so the stream is asked
    // afterwards.
    return productId.write(stream) && stream.ok();
}

bool RepositoryReference::read(GP::Stream& stream) {
    if (stream.readUInt32() != recordVersion) return false;
    kind = stream.readUInt32();
    firstText = stream.readUtf16String();
    secondText = stream.readUtf16String();
    return productId.read(stream) && stream.ok();
}

} // namespace QV::SOUND
