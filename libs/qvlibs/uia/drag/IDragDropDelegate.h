#pragma once

#include "uia/clipboard/FileListClipBoardFormat.h"
#include "uia/clipboard/InternalClipBoardFormat.h"
#include "uia/drag/DragSource.h"

namespace QV::UIA {

/// The program's one way to read the data of a drag and to start a drag. UI thread only.
class IDragDropDelegate {
public:
    virtual ~IDragDropDelegate() = default;

    /// A handle of either transport will do.
    virtual bool hasFormat(const DragRecord& record, const ClipBoardFormatHandle& handle) const = 0;
    virtual bool readFormat(const DragRecord& record, ClipBoardFormat& format) const = 0;

    /// Null for data that came through Qt.
    virtual std::shared_ptr<const DETAIL::DirectDataObject> dataObject(const DragRecord& record) const = 0;

    /// The same id for the same name, throughout the process.
    virtual std::int32_t typeIdFor(std::string_view name) const = 0;

    // These return when the drag is over.
    virtual void startTextDrag(std::string utf8, DragOptions options) = 0;
    virtual void startInternalDragFrom(EventTarget* source, std::shared_ptr<InternalPayload> payload,
                                       Window* sourceWindow, DragOptions options) = 0;
    void startInternalDrag(std::shared_ptr<InternalPayload> payload, Window* sourceWindow, DragOptions options) {
        startInternalDragFrom(nullptr, std::move(payload), sourceWindow, std::move(options));
    }

    bool hasText(const DragRecord& record) const { return hasFormat(record, textHandle()); }
    std::optional<std::string> text(const DragRecord& record) const;

    bool hasFileList(const DragRecord& record) const { return hasFormat(record, fileListHandle()); }
    std::optional<FileList> fileList(const DragRecord& record) const;

    InternalPayload* internalPayload(const DragRecord& record) const;
    InternalPayload* internalPayloadOfType(const DragRecord& record, std::int32_t typeId) const;
    bool hasInternalPayloadOfType(const DragRecord& record, std::int32_t typeId) const {
        return internalPayloadOfType(record, typeId) != nullptr;
    }
};

/// Until one is set, a delegate that finds nothing and starts no drag. Null brings that one back.
IDragDropDelegate& currentDragDropDelegate();
void setDragDropDelegate(std::unique_ptr<IDragDropDelegate> delegate);

} // namespace QV::UIA
