#pragma once

#include <filesystem>
#include <string>

namespace QV::GP {

class Stream;

/// A file on disk and, for a multi-part container, an item inside it. Either may be empty.
struct FileReference {
    std::filesystem::path path;
    std::string subpath;
};

/// Reads a stored reference of any generation: path components up to version 2, a file URL from version 3.
/// The separators of other systems become this one's, and their volume names the root folder.
FileReference readFileReference(Stream& stream);

} // namespace QV::GP
