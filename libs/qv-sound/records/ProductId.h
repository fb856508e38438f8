#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace QV::GP {
class Stream;
}

namespace QV::SOUND {

/// A product of the maker's catalogue, stored as a text of three characters.
///
/// Values up to 4095 are written in hexadecimal and the others in base 36. The two forms overlap and reading knows no
/// I and no O, so only values up to 4095 are sure to come back; stored files rely on exactly these texts.
struct ProductId {
    std::uint32_t value = 0; ///< 0 is no product

    std::string toText() const;

    /// Reads the first three characters; no product when they are not an id.
    static ProductId fromText(std::string_view text);

    /// False, with nothing touched, unless the stream is good and open in that direction.
    bool write(GP::Stream& stream) const;
    bool read(GP::Stream& stream);

    bool operator==(const ProductId&) const = default;
};

} // namespace QV::SOUND
