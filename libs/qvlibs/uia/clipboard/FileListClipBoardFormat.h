#pragma once

#include "uia/clipboard/ClipBoardFormat.h"

#include <filesystem>
#include <vector>

namespace QV::UIA {

using FileList = std::vector<std::filesystem::path>;

/// Its block is a header, then each path with a terminator, then an empty path. The paths are UTF-16, or native bytes
/// when one of them is no valid text.
class FileListClipBoardFormat final : public ClipBoardFormat {
public:
    explicit FileListClipBoardFormat(FileList paths = {})
        : ClipBoardFormat(fileListHandle()), paths_(std::move(paths)) {}

    const FileList& paths() const { return paths_; }
    bool isFileList() const override { return true; }

    bool readGlobal(std::string_view block) override;
    DataBlock writeGlobal() const override;
    bool fromMimeData(const QMimeData& data) override;
    void addToMimeData(QMimeData& data) const override;

private:
    FileList paths_;
};

} // namespace QV::UIA
