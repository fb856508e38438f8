/*
 * Declares the `IDragDropDelegate` overrides that query or read a `DragRecord`, look up a type id
 * by name, and start a text or internal drag. The first four are const and answer questions; the
 * two start calls may change the delegate.
 */
#pragma once

#include "uia/drag/IDragDropDelegate.h"

namespace QV::UIA::DETAIL {

/// The delegate of an application with windows.
class WindowingDragDropDelegate final : public IDragDropDelegate {
public:
    bool hasFormat(const DragRecord& record, const ClipBoardFormatHandle& handle) const override;
    bool readFormat(const DragRecord& record, ClipBoardFormat& format) const override;
    std::shared_ptr<const DirectDataObject> dataObject(const DragRecord& record) const override;
    std::int32_t typeIdFor(std::string_view name) const override;
    void startTextDrag(std::string utf8, DragOptions options) override;
    void startInternalDragFrom(EventTarget* source, std::shared_ptr<InternalPayload> payload, Window* sourceWindow,
                               DragOptions options) override;
};

} // namespace QV::UIA::DETAIL
