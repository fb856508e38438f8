#pragma once

#include "uia/clipboard/ClipBoardFormat.h"

namespace QV::UIA {

class TextClipBoardFormat final : public ClipBoardFormat {
public:
    explicit TextClipBoardFormat(std::string utf8 = {}) : ClipBoardFormat(textHandle()), text_(std::move(utf8)) {}

    const std::string& text() const { return text_; }

    bool readGlobal(std::string_view block) override;
    DataBlock writeGlobal() const override;
    bool fromMimeData(const QMimeData& data) override;
    void addToMimeData(QMimeData& data) const override;

private:
    std::string text_;
};

} // namespace QV::UIA
