/*
 * Carries text as a raw block, for which the size and the bytes both come from the same conversion
 * of the stored UTF-8.
 */
#pragma once

#include "uia/clipboard/RawDataClipBoardFormat.h"

namespace QV::UIA {

class TextClipBoardFormat final : public RawDataClipBoardFormat {
public:
    explicit TextClipBoardFormat(std::string utf8 = {})
        : RawDataClipBoardFormat(textHandle()), text_(std::move(utf8)) {}

    const std::string& text() const { return text_; }

    bool setRaw(std::string_view bytes) override;
    // Counts the terminator: "ab" takes 6 bytes. Each call converts the text anew.
    std::size_t rawSize() const override { return wideText().size(); }
    void getRaw(std::span<char> destination) const override;

    bool fromMimeData(const QMimeData& data) override;
    void addToMimeData(QMimeData& data) const override;

private:
    DataBlock wideText() const;

    std::string text_;
};

} // namespace QV::UIA
