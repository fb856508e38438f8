#include "uia/clipboard/TextClipBoardFormat.h"

#include "uia/clipboard/WideText.h"

#include <QMimeData>

namespace QV::UIA {

bool TextClipBoardFormat::readGlobal(std::string_view block) {
    text_ = GP::wideToUtf8(DETAIL::wideUnits(block).c_str());
    return true;
}

DataBlock TextClipBoardFormat::writeGlobal() const {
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
