#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QV::PLATFORM {

// Reading the small text files in which the system describes itself. A missing file is normal and reads as empty.

/// Makes facts, volumes and devices come from a tree that stands in for "/". Call it before anything reads them.
void setSystemRoot(const std::filesystem::path& root);
std::filesystem::path systemPath(const std::filesystem::path& path);

bool fileExists(const std::filesystem::path& path);
/// Sorted by name.
std::vector<std::filesystem::path> entriesOf(const std::filesystem::path& folder);
std::vector<std::string> linesOf(const std::filesystem::path& file);

/// The rest of the first line that begins with `prefix`, without the blanks around it.
std::string valueInFile(const std::filesystem::path& file, std::string_view prefix = "");
/// The decimal number with which that value begins.
std::optional<std::uint64_t> numberInFile(const std::filesystem::path& file, std::string_view prefix = "");

} // namespace QV::PLATFORM
