#pragma once

#include "uia/Geometry.h"
#include "uia/input/Keys.h"

#include <QMimeData>
#include <QPointer>

#include <memory>

namespace QV::UIA {

class EventTarget;

namespace DETAIL {
class DirectDataObject;
}

/// One of the values in `DropEffect`, or a set of the first three.
using DropEffects = std::uint32_t;

namespace DropEffect {
inline constexpr DropEffects none = 0;
inline constexpr DropEffects copy = 1;
inline constexpr DropEffects move = 2;
inline constexpr DropEffects link = 4;
inline constexpr DropEffects any = copy | move | link;

/// An answer to `EventDragOver`: the record's first listener becomes the target, but takes no drop.
inline constexpr DropEffects firstListener = 0x80000000;

/// Results of a drag that came to nothing.
inline constexpr DropEffects cancelled = 64;
inline constexpr DropEffects notDropped = 128;
} // namespace DropEffect

/// What is being dragged, in one transport or the other.
struct DragData {
    QPointer<const QMimeData> mimeData{};
    std::shared_ptr<const DETAIL::DirectDataObject> dataObject{};
};

/// The payload of `EventDragOver`, `EventDrop` and `EventDragLeave`. The drag-and-drop delegate reads its data.
struct DragRecord {
    Point position{}; ///< DIP in the client area.
    Modifiers modifiers = 0;
    const DragData* data = nullptr;
    DropEffects allowedEffects = DropEffect::none;

    // The handler's answer.
    DropEffects effect = DropEffect::none;
    EventTarget* target = nullptr;         ///< Who takes the drop.
    std::vector<EventTarget*> listeners{}; ///< Who is to be notified of the rest of the drag.
};

struct DragFinishedEvent {
    DropEffects result = DropEffect::notDropped;
};

} // namespace QV::UIA
