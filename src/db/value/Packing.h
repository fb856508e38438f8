#pragma once

#include "fxf/db/value/PresetValue.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <span>
#include <vector>

namespace QV::GP {
class Stream;
}

namespace QV::FXF::DB {

/// Deeper msgpack is refused, since converting, comparing and destroying a tree all recurse.
inline constexpr std::size_t maxPackedDepth = 64;

/// Writes one msgpack object: integers and lengths in their shortest form, doubles always with 64 bits.
/// Throws for a text, array or map that is too long for a 32-bit count.
void packPresetValue(const PresetValue& value, std::ostream& out);
void packPresetValueMap(const PresetValueMap& map, std::ostream& out);
std::vector<std::uint8_t> packedBytes(const PresetValue& value);
void writePackedValue(const PresetValue& value, GP::Stream& stream);

/// Whether the bytes begin with a whole msgpack object that is not too deep. Only then are they safe to unpack.
bool isSoundMsgpack(std::span<const std::uint8_t> bytes);

/// Reads the first msgpack object and ignores what follows. Binary data becomes a text; a 32-bit float or an
/// extension leaves its target as it was. Never throws; after false, `out` is to be discarded.
bool unpackPresetValue(std::span<const std::uint8_t> bytes, PresetValue& out);

} // namespace QV::FXF::DB
