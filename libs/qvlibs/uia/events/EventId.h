#pragma once

#include <cstdint>

namespace QV::UIA {

/// Every event of the program, each with the type that its payload points at.
enum class EventId : std::int32_t {
    EventTimer = 2, ///< TimerTick

    EventMouseButton = 1000,    ///< MouseButtonEvent
    EventMouseDrag = 1001,      ///< MouseEvent: a move while a button is captured
    EventMouseMove = 1002,      ///< MouseEvent
    EventMouseWheel = 1003,     ///< MouseWheelEvent
    EventMouseEnter = 1004,     ///< MouseEvent
    EventMouseLeave = 1005,     ///< MouseEvent
    EventMouseRawMotion = 1006, ///< RawMotionEvent

    EventKeyDown = 1100,          ///< KeyDownEvent
    EventKeyUp = 1101,            ///< KeyUpEvent
    EventCharacter = 1102,        ///< std::string: one character in UTF-8
    EventModifiersChanged = 1103, ///< ModifiersEvent
    EventDeadCharacter = 1104,    ///< std::string

    EventCommand = 1200,           ///< CommandEvent
    EventUpdateCommandItem = 1201, ///< MenuEvent
    EventMenuAboutToPopUp = 1202,  ///< MenuEvent

    EventDragOver = 1300,     ///< DragRecord
    EventDrop = 1301,         ///< DragRecord
    EventDragLeave = 1303,    ///< DragRecord, empty
    EventDragFinished = 1304, ///< DragFinishedEvent

    EventApplicationActivated = 10000,   ///< EmptyRecord
    EventApplicationDeactivated = 10001, ///< EmptyRecord
    EventQuitRequest = 10002,            ///< bool: true on entry, cleared to veto
    EventDisplaysChanged = 10005,        ///< EmptyRecord

    EventCreateEditor = 101001,         ///< CreateEditorRequest
    EventCreatePlugInInstance = 110001, ///< CreateInstanceRequest

    EventWindowOpened = 1000000,
    EventWindowClosed = 1000001,
    EventPaint = 1000002,     ///< DeviceContext
    EventSizeState = 1000003, ///< SizeState
    EventRaised = 1000004,
    EventActivated = 1000005,
    EventDeactivated = 1000006,
    EventCaptureLost = 1000007,
    EventFocusGained = 1000008,
    EventFocusLost = 1000009,
    EventSizeLimitsQuery = 1000010,    ///< SizeLimits, filled by the handler
    EventPreferredSizeQuery = 1000011, ///< Size, filled by the handler
    EventCloseRequest = 1000012,       ///< bool: true on entry, cleared to veto
    EventDpiChanged = 1000015,         ///< float: the scale for pictures
};
using enum EventId;

/// The commands that the framework itself knows.
inline constexpr std::int32_t quitCommand = 30002;
inline constexpr std::int32_t zoomCommand = 30301;

/// The payload of an event that tells no more than its id, for handlers that expect a record to be there.
struct EmptyRecord {};

struct CommandEvent {
    std::int32_t command = 0;
};

} // namespace QV::UIA
