#pragma once

#include "platform/desktop/window/WindowMessages.h"
#include "uia/drag/DragRecord.h"

namespace QV::UIA {
class Window;
}

namespace QV::UIA::DETAIL {

/// Turns a drag over a window that accepts drops into events, and puts their answer into the message.
void handleDragMessage(Window& window, PLATFORM::DragMessage& message);

/// Asks the window who would take a drop here, and tells the previous target when that is another. An internal
/// payload is offered only to the window that it came from.
bool dispatchDragOver(Window& window, DragRecord& record);

} // namespace QV::UIA::DETAIL
