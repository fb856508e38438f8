#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace QV::GP {

class FileStorage;

/// Creates or replaces a file so that it holds either its old bytes or all of the new ones, whatever happens.
/// `write` fills a hidden sibling, which takes the file's name only when `write` answered true and every byte reached
/// the disk. A link is followed, permissions are kept, and a write-protected file or a link to nothing is refused. The
/// folder must exist.
bool replaceFile(const std::filesystem::path& path, const std::function<bool(FileStorage&)>& write);
bool replaceFile(const std::filesystem::path& path, std::string_view bytes);

/// Removes what replacements in the folder left behind when their process ended before the rename: the hidden
/// siblings that no replacement holds any more and that are older than a replacement takes. Not recursive.
void removeAbandonedSiblings(const std::filesystem::path& folder);

/// Nothing when the file cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

} // namespace QV::GP
