/*
 * Holds text as UTF-8 and converts it at the border: to and from zero-terminated UTF-16 for a
 * block, and through `QString` for MIME data.
 */
#include "uia/clipboard/TextClipBoardFormat.h"

#include "uia/clipboard/WideText.h"

#include <QMimeData>

namespace QV::UIA {

bool TextClipBoardFormat::setRaw(std::string_view bytes) {
    // Going through `c_str` ends the text at the first zero unit, so neither the terminator nor
    // anything behind it gets into `text_`.
    text_ = GP::wideToUtf8(DETAIL::wideUnits(bytes).c_str());
    return true;
}

void TextClipBoardFormat::getRaw(std::span<char> destination) const {
    wideText().copy(destination.data(), destination.size());
}

DataBlock TextClipBoardFormat::wideText() const {
    DataBlock block;
    DETAIL::appendWideText(block, text_);
    return block;
}

bool TextClipBoardFormat::fromMimeData(const QMimeData& data) {
    text_ = data.text().toStdString();
    return true;
}

void TextClipBoardFormat::addToMimeData(QMimeData& data) const {
    data.setText(QString::fromStdString(text_));
}

} // namespace QV::UIA
