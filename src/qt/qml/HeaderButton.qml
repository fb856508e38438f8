import QtQuick
import QVQuick.Shapes 0.1

Item {
    id: button

    property url icon: "qrc:///FXFCommon/resources/arrow.obj"
    property real meshScale: 12
    property real meshRotate: 20
    property real iconHOffset: 0
    property real iconVOffset: 0

    signal clicked

    height: parent.height

    FlatMesh {
        anchors.centerIn: parent
        anchors.horizontalCenterOffset: button.iconHOffset
        anchors.verticalCenterOffset: button.iconVOffset
        width: button.meshScale
        height: button.meshScale
        rotation: button.meshRotate
        opacity: area.pressed ? 1.0 : area.containsMouse ? 0.6 : 0.45
        color: "white"
        source: button.icon
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: mouse => {
            button.clicked()
            mouse.accepted = false
        }
    }
}
