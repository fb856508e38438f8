#pragma once

#include "gp/storage/RangeLimitingStorage.h"

#include <filesystem>
#include <string_view>

namespace QV::GP {

/// A read-only window onto one item of a multi-part file container, which it owns.
class FileContainerItemStorage final : public RangeLimitingStorage {
public:
    /// False when the subpath leads to no item, or to an empty one.
    bool open(const std::filesystem::path& path, std::string_view subpath);
};

} // namespace QV::GP
