/*
 * Stores one block per format and can restate them all as MIME data. Text and file lists are
 * parsed by their format classes and written again in Qt's types, while other blocks are passed on
 * byte for byte.
 */
#include "uia/drag/DirectDataObject.h"

#include "uia/clipboard/FileListClipBoardFormat.h"
#include "uia/clipboard/TextClipBoardFormat.h"

#include <QMimeData>

#include <algorithm>

namespace QV::UIA::DETAIL {

namespace {

void convert(ClipBoardFormat&& format, const DataBlock& block, QMimeData& data) {
    // A block that cannot be read is left out of the offer.
    if (format.readGlobal(block)) format.addToMimeData(data);
}

} // namespace

void DirectDataObject::setData(const ClipBoardFormatHandle& format, DataBlock block) {
    // Handles are equal by name or by id, so either is enough to find the entry to replace.
    const auto found = std::ranges::find(entries_, format, &Entry::format);
    if (found == entries_.end()) {
        entries_.push_back({format, std::move(block)});
    } else {
        found->block = std::move(block);
    }
}

const DataBlock* DirectDataObject::data(const ClipBoardFormatHandle& format) const {
    const auto found = std::ranges::find(entries_, format, &Entry::format);
    // Points into the vector: a later `setData` can move or overwrite the block.
    return found == entries_.end() ? nullptr : &found->block;
}

void DirectDataObject::addToMimeData(QMimeData& data) const {
    for (const auto& [format, block] : entries_) {
        if (format == textHandle(Transport::Native)) {
            convert(TextClipBoardFormat(), block, data);
        } else if (format == fileListHandle(Transport::Native)) {
            convert(FileListClipBoardFormat(), block, data);
        } else {
            data.setData(QString::fromStdString(format.name()), QByteArray::fromStdString(block));
        }
    }
}

} // namespace QV::UIA::DETAIL
