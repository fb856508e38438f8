import QtQuick

// Three invisible buttons, one above the other, for the three values of a parameter.
Item {
    id: buttons

    property var param: PlaceholderParameter {}
    readonly property int automationParameter: param.automationID
    readonly property alias mouseOver0: upper.containsMouse
    readonly property alias mouseOver1: middle.containsMouse
    readonly property alias mouseOver2: lower.containsMouse

    component Third: SelectArea {
        y: step * height
        width: parent.width
        height: parent.height / 3
    }

    Third { id: upper; step: 0; param: buttons.param }
    Third { id: middle; step: 1; param: buttons.param }
    Third { id: lower; step: 2; param: buttons.param }
}
