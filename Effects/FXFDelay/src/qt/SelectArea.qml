import QtQuick

// A press chooses a step of the parameter, by default the next one, within a host gesture that lasts until the release.
MouseArea {
    required property var param
    property int step: (param.value + 1) % param.numSteps

    function colorFor(pressedColor, hoveredColor, restingColor) {
        return pressed ? pressedColor : containsMouse ? hoveredColor : restingColor
    }

    hoverEnabled: true
    onPressed: {
        param.touched = true
        param.value = step
    }
    onReleased: param.touched = false
    onCanceled: param.touched = false
}
