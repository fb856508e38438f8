#pragma once

#include "sound/Uuid.h"

#include <filesystem>

namespace QV::SOUND {

/// Names an item of a repository in another file.
struct ItemReference {
    std::filesystem::path path;
    Uuid itemId = Uuid::generate();

    /// False for an unknown version and for truncated data.
    bool read(GP::Stream& stream);
};

/// Reads a path as records of that version hold it: a file reference in version 1, else a UTF-8 byte string.
std::filesystem::path readStoredPath(GP::Stream& stream, std::uint32_t recordVersion);

} // namespace QV::SOUND
