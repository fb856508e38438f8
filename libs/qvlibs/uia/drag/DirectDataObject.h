#pragma once

#include "uia/clipboard/ClipBoardFormat.h"

#include <vector>

namespace QV::UIA::DETAIL {

/// The native transport: a block of bytes for each format on offer.
class DirectDataObject {
public:
    struct Entry {
        ClipBoardFormatHandle format;
        DataBlock block;
    };

    /// Replaces what the format had.
    void setData(const ClipBoardFormatHandle& format, DataBlock block);

    /// Null when the format is not on offer.
    const DataBlock* data(const ClipBoardFormatHandle& format) const;

    const std::vector<Entry>& entries() const { return entries_; }

    /// What other programs get to see: text and files in the desktop's types, any other block under its own name.
    void addToMimeData(QMimeData& data) const;

private:
    std::vector<Entry> entries_;
};

} // namespace QV::UIA::DETAIL
