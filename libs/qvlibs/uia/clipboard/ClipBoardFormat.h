#pragma once

#include "uia/clipboard/ClipBoardFormatHandle.h"

#include <memory>
#include <string_view>

class QMimeData;

namespace QV::UIA {

/// The bytes of one format in the native transport.
using DataBlock = std::string;

/// Data of one kind that can travel in both transports. The readers take whatever another program may have sent, and
/// answer false for what they cannot use.
class ClipBoardFormat {
public:
    virtual ~ClipBoardFormat() = default;

    const ClipBoardFormatHandle& handle(Transport transport) const { return handle_->in(transport); }
    virtual bool isFileList() const { return false; }

    virtual bool readGlobal(std::string_view block) = 0;
    virtual DataBlock writeGlobal() const = 0;

    virtual bool fromMimeData(const QMimeData& data) = 0;
    virtual void addToMimeData(QMimeData& data) const = 0;
    std::unique_ptr<QMimeData> toMimeData() const;

protected:
    /// The handle outlives the format.
    explicit ClipBoardFormat(const ClipBoardFormatHandle& handle) : handle_(&handle) {}

private:
    const ClipBoardFormatHandle* handle_;
};

} // namespace QV::UIA
