/*
 * Converts a list of paths between the object, a flat block and the URLs of Qt's MIME data. A
 * block is parsed in two steps: the header gives the start of the list and the width of its
 * characters, then the list is split at its terminators. A block that fails a check leaves the
 * object without paths.
 */
#include "uia/clipboard/FileListClipBoardFormat.h"

#include "qt/Urls.h"
#include "uia/clipboard/WideText.h"

#include <QMimeData>

#include <algorithm>

namespace QV::UIA {

namespace {

struct Header {
    std::uint32_t listOffset = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t isNonClient = 0;
    std::int32_t isWide = 0;
};
static_assert(sizeof(Header) == 20);

/// Nothing when the list runs into the end of the block: its last path could be cut short, and name another file.
template <typename Character, typename ToPath>
std::optional<FileList> readPaths(std::basic_string_view<Character> list, ToPath toPath) {
    FileList paths;
    // "a", 0, "b", 0, 0 gives two paths, and a lone terminator gives an empty list, which still
    // counts as read.
    for (std::size_t length; (length = list.find(Character{})) != list.npos; list.remove_prefix(length + 1)) {
        if (length == 0) return paths;
        paths.emplace_back(toPath(list.substr(0, length)));
    }
    return {};
}

} // namespace

bool FileListClipBoardFormat::readGlobal(std::string_view block) {
    paths_.clear();
    Header header;
    if (block.size() < sizeof header) return false;
    std::memcpy(&header, block.data(), sizeof header);
    // An offset below 20 would lie inside the header. One equal to the block's size passes, but
    // leaves nothing to read, so `readPaths` refuses it.
    if (header.listOffset < sizeof header || header.listOffset > block.size()) return false;

    const std::string_view list = block.substr(header.listOffset);
    auto paths =
        header.isWide ? readPaths<char16_t>(DETAIL::wideUnits(list), GP::utf16ToUtf8) : readPaths(list, GP::utf8ToPath);
    if (paths) paths_ = std::move(*paths);
    return paths.has_value();
}

DataBlock FileListClipBoardFormat::writeGlobal() const {
    const auto isText = [](const std::filesystem::path& path) {
        return GP::utf8Sanitize(path.native()) == path.native();
    };
    // There is one flag for the whole list, so a single path that is not valid UTF-8 turns them
    // all into bytes. An empty list is wide and takes 20 + 2 = 22 bytes.
    const Header header{.listOffset = sizeof(Header), .isWide = std::ranges::all_of(paths_, isText)};

    DataBlock block(reinterpret_cast<const char*>(&header), sizeof header);
    const auto append = [&](const std::string& path) {
        header.isWide ? DETAIL::appendWideText(block, path) : void(block.append(path.c_str(), path.size() + 1));
    };
    for (const auto& path : paths_) {
        // An empty path would be read back as the end of the list and hide those after it.
        if (!path.empty()) append(path.native());
    }
    append({});
    return block;
}

bool FileListClipBoardFormat::fromMimeData(const QMimeData& data) {
    paths_ = qv::qt::urlsToLocalPaths(data.urls());
    return true;
}

void FileListClipBoardFormat::addToMimeData(QMimeData& data) const {
    data.setUrls(qv::qt::localPathsToUrls(paths_));
}

} // namespace QV::UIA
