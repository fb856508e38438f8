/*
 * Reads a drag's data from the transport that its record carries, and starts drags by wrapping the
 * data in a format for `startDrag`. MIME data, where present, is the only source consulted;
 * otherwise the native blocks are.
 */
#include "uia/drag/WindowingDragDropDelegate.h"

#include "gp/runtime/Module.h"
#include "uia/clipboard/TextClipBoardFormat.h"
#include "uia/drag/DirectDataObject.h"

#include <QStringList>

#include <map>

namespace QV::UIA::DETAIL {

namespace {

// Null too for a record without data, as sent with `EventDragLeave`, and once Qt has deleted the
// object.
const QMimeData* mimeDataOf(const DragRecord& record) {
    return record.data ? record.data->mimeData.data() : nullptr;
}

} // namespace

bool WindowingDragDropDelegate::hasFormat(const DragRecord& record, const ClipBoardFormatHandle& handle) const {
    if (const QMimeData* data = mimeDataOf(record))
        return data->formats().contains(QString::fromStdString(handle.in(Transport::Qt).name()));
    const auto object = dataObject(record);
    return object && object->data(handle.in(Transport::Native));
}

bool WindowingDragDropDelegate::readFormat(const DragRecord& record, ClipBoardFormat& format) const {
    // The native handle serves both transports, as `hasFormat` translates it.
    const ClipBoardFormatHandle& handle = format.handle(Transport::Native);
    if (!hasFormat(record, handle)) return false;
    if (const QMimeData* data = mimeDataOf(record)) return format.fromMimeData(*data);
    // `hasFormat` has already found the object and its block, so neither is null. The temporary
    // pointer keeps the block alive during the call.
    return format.readGlobal(*dataObject(record)->data(handle));
}

std::shared_ptr<const DirectDataObject> WindowingDragDropDelegate::dataObject(const DragRecord& record) const {
    return record.data ? record.data->dataObject : nullptr;
}

// Counted from the module's code, so that two products are unlikely to share an id.
std::int32_t WindowingDragDropDelegate::typeIdFor(std::string_view name) const {
    static const std::uint32_t base = GP::moduleCode();
    static std::map<std::string, std::int32_t> ids;
    // The size is taken before the insertion: with a base of 5000 the first name gets 5001 and the
    // second 5002, and asking for the first again still gives 5001. Ids thus depend on the order
    // of the first requests.
    return ids.try_emplace(std::string(name), static_cast<std::int32_t>(base + ids.size() + 1)).first->second;
}

void WindowingDragDropDelegate::startTextDrag(std::string utf8, DragOptions options) {
    startDrag(TextClipBoardFormat(std::move(utf8)), std::move(options));
}

void WindowingDragDropDelegate::startInternalDragFrom(EventTarget* source, std::shared_ptr<InternalPayload> payload,
                                                      Window* sourceWindow, DragOptions options) {
    // Building the format registers the payload and window in the drag state before `startDrag`
    // begins.
    startDrag(InternalClipBoardFormat(std::move(payload), sourceWindow), std::move(options), source);
}

} // namespace QV::UIA::DETAIL
