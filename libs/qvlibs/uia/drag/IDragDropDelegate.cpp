/*
 * Keeps the installed delegate and builds the typed readers on top of its `readFormat`. Each
 * reader has an empty format object filled and returns its content, or nothing when reading fails.
 */
#include "uia/drag/IDragDropDelegate.h"

#include "uia/clipboard/TextClipBoardFormat.h"

namespace QV::UIA {

namespace {

// Its drag starters return at once, without touching the drag state or calling `onFinished`.
class NOPDragDropDelegate final : public IDragDropDelegate {
public:
    bool hasFormat(const DragRecord&, const ClipBoardFormatHandle&) const override { return false; }
    bool readFormat(const DragRecord&, ClipBoardFormat&) const override { return false; }
    std::shared_ptr<const DETAIL::DirectDataObject> dataObject(const DragRecord&) const override { return nullptr; }
    std::int32_t typeIdFor(std::string_view) const override { return 0; }
    void startTextDrag(std::string, DragOptions) override {}
    void startInternalDragFrom(EventTarget*, std::shared_ptr<InternalPayload>, Window*, DragOptions) override {}
};

std::unique_ptr<IDragDropDelegate> installedDelegate;

} // namespace

IDragDropDelegate& currentDragDropDelegate() {
    // Stands in whenever none is installed, so callers need no null check.
    static NOPDragDropDelegate idle;
    return installedDelegate ? *installedDelegate : idle;
}

void setDragDropDelegate(std::unique_ptr<IDragDropDelegate> delegate) {
    // Destroys the previous delegate, and with it the object behind any reference handed out
    // earlier.
    installedDelegate = std::move(delegate);
}

std::optional<std::string> IDragDropDelegate::text(const DragRecord& record) const {
    TextClipBoardFormat format;
    // An empty text is still a value; only a failed read gives `nullopt`.
    return readFormat(record, format) ? std::optional(format.text()) : std::nullopt;
}

std::optional<FileList> IDragDropDelegate::fileList(const DragRecord& record) const {
    FileListClipBoardFormat format;
    return readFormat(record, format) ? std::optional(format.paths()) : std::nullopt;
}

InternalPayload* IDragDropDelegate::internalPayload(const DragRecord& record) const {
    InternalClipBoardFormat format;
    // The payload belongs to the drag state, not to this local format, so the pointer stays good
    // after the return, but not beyond the drag.
    return readFormat(record, format) ? format.payload() : nullptr;
}

InternalPayload* IDragDropDelegate::internalPayloadOfType(const DragRecord& record, std::int32_t typeId) const {
    InternalPayload* const payload = internalPayload(record);
    return payload && payload->typeId() == typeId ? payload : nullptr;
}

} // namespace QV::UIA
