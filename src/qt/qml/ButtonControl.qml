import QtQuick

BevelledRectangle {
    id: button

    property alias text: label.text

    signal clicked

    width: 74
    height: 25
    inset: 1
    radius: 2
    border.color: "black"
    color: area.containsPress ? "#333333" : area.containsMouse ? "#3c3c3c" : "#414141"

    DialogText {
        id: label
        anchors.centerIn: parent
        color: button.enabled ? "#d9FFFFFF" : "#40FFFFFF"
        font.pixelSize: 12
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button.clicked()
    }
}
