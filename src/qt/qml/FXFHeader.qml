import QtQuick
import QVQuick.Shapes 0.1
import "qrc:/AudioComponentsCommon"

// The bar above the controls: file menu, preset browser, A/B switch and the maker's logo.
Item {
    id: bar

    property var staticItemParent: parent.staticItem
    readonly property string fontFamily: "Roboto Medium"

    signal logoClicked

    function popUpBelow(menu, item) {
        const corner = item.mapToItem(null, 0, item.height)
        menu.popupAtWidgetPos(corner.x, corner.y)
    }

    component Highlight: Rectangle { width: 1; height: parent.height; color: "white"; opacity: 0.05 }
    component Divider: Rectangle { width: 1; height: parent.height; color: "black" }

    component SlotLetter: Text {
        property bool active

        y: 6
        color: "white"
        opacity: active ? 1.0 : 0.45
        style: Text.Outline
        styleColor: "#1a000000"
        font.pixelSize: 10
    }

    width: 800
    height: 27

    StaticItem {
        objectParent: bar

        Rectangle { anchors.fill: parent; color: "black" }

        BevelledRectangle {
            anchors.fill: parent
            anchors.topMargin: 1
            anchors.bottomMargin: 1
            gradient: Gradient {
                GradientStop { position: 0; color: "#313131" }
                GradientStop { position: 1; color: "#262626" }
            }
        }

        MouseArea {
            id: qvlogo
            anchors.right: parent.right
            width: 39
            height: parent.height
            onClicked: bar.logoClicked()

            FlatMesh {
                id: qvLogoMesh
                anchors.centerIn: parent
                width: 26
                height: 26
                opacity: 0.8
                color: "white"
                source: "qrc:///FXFCommon/resources/QV_logo.obj"
            }
        }
    }

    HeaderButton {
        id: fileButton
        x: 0.5
        width: 30
        meshScale: 10
        meshRotate: -90
        iconVOffset: -3
        onClicked: bar.popUpBelow(fileMenu, fileButton)
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 254
        height: parent.height

        Highlight {}
        Divider {}

        Rectangle {
            id: presetBox
            y: 1
            width: 191
            height: parent.height - 2
            gradient: Gradient {
                GradientStop { position: 0; color: "#3b3b3b" }
                GradientStop { position: 1; color: "#2e2e2e" }
            }

            Highlight { anchors.left: parent.left }
            Highlight { anchors.right: parent.right }

            HeaderButton {
                id: previousButton
                x: 2.5
                width: 13
                meshScale: 7
                meshRotate: 0
                onClicked: header.selectPreviousPreset()
            }

            HeaderButton {
                id: nextButton
                anchors.left: previousButton.right
                anchors.leftMargin: -2
                width: 13
                meshScale: 7
                meshRotate: 180
                onClicked: header.selectNextPreset()
            }

            MouseArea {
                id: nameArea
                anchors.left: nextButton.right
                anchors.leftMargin: 5
                width: presetBox.width - 35
                height: parent.height
                hoverEnabled: true
                onClicked: mouse => {
                    bar.popUpBelow(presetMenu, nameArea)
                    mouse.accepted = false
                }

                Text {
                    objectName: "presetName"
                    anchors.left: parent.left
                    anchors.right: menuArrow.left
                    anchors.top: parent.top
                    anchors.topMargin: 5
                    text: (header.currentPresetIsModified ? "* " : "") + header.currentPresetName
                    textFormat: Text.PlainText
                    elide: Text.ElideMiddle
                    color: "#80FFFFFF"
                    font.family: bar.fontFamily
                    font.pixelSize: 12
                }

                FlatMesh {
                    id: menuArrow
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.verticalCenterOffset: -3
                    width: 10
                    height: 10
                    rotation: -90
                    opacity: nameArea.containsMouse ? 0.6 : 0.45
                    color: "white"
                    source: "qrc:///FXFCommon/resources/arrow.obj"
                }
            }
        }

        Divider {}

        MouseArea {
            width: 59
            height: parent.height
            onClicked: header.toggleABState()

            Highlight {}

            SlotLetter { x: 11; text: "A"; font.family: bar.fontFamily; active: header.presetASelected }
            SlotLetter {
                x: parent.width - 11 - width
                text: "B"
                font.family: bar.fontFamily
                active: !header.presetASelected
            }

            Rectangle {
                anchors.centerIn: parent
                width: 17
                height: 7
                radius: 7
                color: "#323232"
                border.color: "#70000000"

                Rectangle {
                    x: header.presetASelected ? 0 : 10
                    width: 7
                    height: 7
                    radius: 7
                    border.color: "#50000000"
                    gradient: Gradient {
                        GradientStop { position: 0.3; color: "#626262" }
                        GradientStop { position: 1.0; color: "#4d4d4d" }
                    }
                }
            }
        }
    }
}
