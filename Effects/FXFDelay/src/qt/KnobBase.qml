import QtQuick
import QVQuick.Support 0.1

// Mouse and wheel handling of every knob and slider. A drag, or a run of wheel events, is one host gesture.
Item {
    id: knob

    property var param: PlaceholderParameter {}
    readonly property int automationParameter: param.automationID
    readonly property real value: param.value

    property int numCoarseSteps
    property int factorFineAdjust: 10
    property int numPixelPerStep: 1
    property bool shiftPressed: false
    readonly property real stepsize: 1 / ((shiftPressed ? factorFineAdjust : 1) * numCoarseSteps)
    readonly property bool isMouseOver: area.containsMouse || area.pressed

    function setValue(newValue) {
        if (newValue !== param.value)
            param.value = newValue
    }

    // The next movement counts from wherever the value is then.
    function resetDragData() {
        travel.rebaseDue = true
    }

    // Movement adds up from a start value, so that slow movements and stepped parameters get anywhere at all.
    QtObject {
        id: travel

        property bool rebaseDue: false
        property real startValue: 0
        property real offset: 0

        function add(distance, distancePerStep, modifiers) {
            const shift = (modifiers & Qt.ShiftModifier) !== 0
            if (rebaseDue || shift !== knob.shiftPressed) {
                rebaseDue = false
                startValue = knob.value
                offset = 0
                knob.shiftPressed = shift
            }
            offset += distance

            const target = startValue + knob.stepsize * Math.round(offset / distancePerStep)
            // Starting afresh at either end lets a reversal act at once.
            if (target < 0 || target > 1)
                knob.resetDragData()
            knob.setValue(Math.min(1, Math.max(0, target)))
        }
    }

    Timer {
        id: wheelGesture
        interval: 1000
        onTriggered: knob.param.touched = false
    }

    MouseArea {
        id: area

        readonly property int wheelAnglePerPixel: 8
        property bool pointerFrozen: false
        property point lastPosition

        // Positive to the left and upwards.
        function takeMovement(mouse) {
            if (pointerFrozen)
                return MouseCursorHelper.returnMousePointerToFrozenPosition(area)
            const movement = Qt.point(lastPosition.x - mouse.x, lastPosition.y - mouse.y)
            lastPosition = Qt.point(mouse.x, mouse.y)
            return movement
        }

        anchors.fill: parent
        acceptedButtons: Qt.LeftButton
        hoverEnabled: true
        preventStealing: true

        onPressed: mouse => {
            wheelGesture.stop()
            knob.param.touched = true
            lastPosition = Qt.point(mouse.x, mouse.y)
            knob.resetDragData()
            pointerFrozen = MouseCursorHelper.freezeAndHideMousePointerWhilePressed(area)
            if (mouse.modifiers & Qt.ControlModifier)
                knob.setValue(knob.param.valueDefault)
        }
        onReleased: knob.param.touched = false
        onCanceled: knob.param.touched = false

        onPositionChanged: mouse => {
            if (!pressed)
                return
            const movement = takeMovement(mouse)
            travel.add(movement.y - movement.x, knob.numPixelPerStep, mouse.modifiers)
        }

        onWheel: wheel => {
            if (pressed)
                return
            if (!wheelGesture.running) {
                knob.param.touched = true
                knob.resetDragData()
            }
            const anglePerStep = (wheel.inverted ? 1 : -1) * wheelAnglePerPixel * knob.numPixelPerStep
            travel.add(-wheel.angleDelta.x - wheel.angleDelta.y, anglePerStep, wheel.modifiers)
            wheelGesture.restart()
        }

        onDoubleClicked: mouse => {
            // Read here, not through a binding: the property changes with every preset but does not notify.
            const presetValue = knob.param.valuePreset
            if (presetValue === undefined || (mouse.modifiers & Qt.ControlModifier))
                return
            knob.setValue(presetValue)
            knob.resetDragData()
        }
    }
}
