#pragma once

#include "sound/records/ProductId.h"

#include <cstdint>
#include <string>

namespace QV::SOUND {

/// Names another repository. The library carries these fields without interpreting them.
struct RepositoryReference {
    std::uint32_t kind = 0;
    ProductId productId;
    std::string firstText;
    std::string secondText;

    /// The form shown among an item's properties.
    std::string toText() const;

    bool write(GP::Stream& stream) const;
    bool read(GP::Stream& stream);

    bool operator==(const RepositoryReference&) const = default;
};

} // namespace QV::SOUND
