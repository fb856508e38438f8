#pragma once

#include "uia/clipboard/ClipBoardFormat.h"
#include "uia/drag/DragRecord.h"
#include "uia/graphics/Picture.h"

#include <functional>

namespace QV::UIA {

struct DragImage {
    Picture picture;
    Point hotSpot;
};

struct DragOptions {
    DropEffects allowedEffects = DropEffect::copy;
    std::shared_ptr<const DragImage> image{};
    std::function<void()> onFinished{};
};

/// Drags the data until the mouse button is released, and returns then. `source` and the listeners get
/// `EventDragFinished`, unless the Qt side had the input when the drag started. UI thread only.
void startDrag(const ClipBoardFormat& format, DragOptions options, EventTarget* source = nullptr);

} // namespace QV::UIA
