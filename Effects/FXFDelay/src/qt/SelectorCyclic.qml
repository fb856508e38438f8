import QtQuick

// A framed button that steps through its parameter's values.
Rectangle {
    id: selector

    property var param: PlaceholderParameter {}
    readonly property int automationParameter: param.automationID
    readonly property int stateCount: param.numSteps
    readonly property int currentState: param.value
    property string text: param.valueStr
    property string source
    readonly property alias area: area

    color: "transparent"
    radius: 3
    border.width: 1
    border.color: area.containsMouse ? "#66dadada" : "#66989898"

    PanelText {
        anchors.centerIn: parent
        anchors.alignWhenCentered: false
        anchors.verticalCenterOffset: -0.5
        text: selector.text
        color: area.colorFor("#bcbcbc", "#ececec", "#a8a8a8")
    }

    SelectArea { id: area; anchors.fill: parent; param: selector.param }
}
