import QtQuick

// A modal sheet, hidden at first: nothing beneath it reacts while it shows.
Rectangle {
    id: overlay

    property real verticalCenterOffset: 0

    anchors.centerIn: parent
    anchors.verticalCenterOffset: verticalCenterOffset
    z: 1
    color: "white"
    visible: false
    enabled: visible

    MouseArea {
        x: -overlay.x
        y: -overlay.y
        z: -1
        width: overlay.parent ? overlay.parent.width : 0
        height: overlay.parent ? overlay.parent.height : 0
        acceptedButtons: Qt.AllButtons
        hoverEnabled: true
        onWheel: wheel => wheel.accepted = true

        Rectangle { anchors.fill: parent; color: "#80000000" }
    }
}
