#include "platform/os/SystemFiles.h"

#include <algorithm>
#include <charconv>
#include <fstream>

namespace QV::PLATFORM {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> standInRoot;

} // namespace

void setSystemRoot(const fs::path& root) {
    standInRoot = root;
}

fs::path systemPath(const fs::path& path) {
    return standInRoot.value_or("/") / path.relative_path();
}

bool fileExists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

std::vector<fs::path> entriesOf(const fs::path& folder) {
    std::vector<fs::path> entries;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        entries.push_back(entry->path());
    }
    std::ranges::sort(entries);
    return entries;
}

std::vector<std::string> linesOf(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream stream(file);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

std::string valueInFile(const fs::path& file, std::string_view prefix) {
    constexpr std::string_view blanks = " \t";
    for (std::string& line : linesOf(file)) {
        if (!line.starts_with(prefix)) continue;
        line.erase(0, line.find_first_not_of(blanks, prefix.size()));
        return line.erase(line.find_last_not_of(blanks) + 1);
    }
    return {};
}

std::optional<std::uint64_t> numberInFile(const fs::path& file, std::string_view prefix) {
    const std::string text = valueInFile(file, prefix);
    std::uint64_t number = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), number).ec != std::errc()) return std::nullopt;
    return number;
}

} // namespace QV::PLATFORM
