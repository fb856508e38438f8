import QtQuick

// The delay time's unit, with an arrow at either end to step back and forth.
Rectangle {
    id: selector

    property var param: PlaceholderParameter {}
    readonly property int automationParameter: param.automationID
    readonly property var modeNames: ["Straight", "Dotted", "Triplets", "ms"]
    readonly property bool freeRunning: modeNames[param.value] === "ms"

    component Arrow: SelectArea {
        id: arrow

        property alias source: icon.source

        width: height + 6
        height: parent.height

        TintedIcon { id: icon; anchors.centerIn: parent; color: arrow.colorFor("#BFBFBF", "#FFFFFF", "#BFBFBF") }
    }

    width: 78
    height: 17
    color: "transparent"

    PanelText {
        anchors.centerIn: parent
        anchors.alignWhenCentered: false
        anchors.verticalCenterOffset: -0.5
        text: selector.modeNames[selector.param.value]
        color: area.colorFor("#e5e5e5", "#FFFFFF", "#f0f0f0")
    }

    SelectArea { id: area; anchors.fill: parent; param: selector.param }

    Arrow {
        anchors.left: parent.left
        param: selector.param
        step: (param.value + param.numSteps - 1) % param.numSteps
        source: "qrc:/MainComponent/svg/btn_arrow_left.svg"
    }

    Arrow {
        anchors.right: parent.right
        param: selector.param
        source: "qrc:/MainComponent/svg/btn_arrow_right.svg"
    }
}
