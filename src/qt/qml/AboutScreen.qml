import QtQuick
import QVQuick.Shapes 0.1

OverlayFXF {
    id: about

    property string pluginLogoSource
    property color pluginLogoColor
    property int pluginLogoSize
    property color paResourcesColor
    property int currentTab: 0

    component Label: Text {
        color: "#222222"
        textFormat: Text.PlainText
        font.family: "Roboto"
        font.pixelSize: 12
    }

    // Lines may break only between the entries of a comma-separated list. Qt breaks beside some signs too, even between
    // the pluses of "C++", so a word joiner holds every sign of an entry to its neighbours.
    function keepEntriesTogether(list) {
        const sign = "[!-%'-+\\-./:=?@\\[-`{-~\u00a1-\u00bf\u2010-\u2027\u2030-\u205e]"
        return list.replace(/, */g, ",").replace(/ +/g, "\u00a0").replace(/,/g, ", ")
            .replace(new RegExp("(" + sign + ")(?=[^ ,])", "g"), "$1\u2060")
            .replace(new RegExp("([^ ,\u2060])(?=" + sign + ")", "g"), "$1\u2060")
    }

    Rectangle {
        id: logoBar
        width: parent.width
        height: 40
        color: about.paResourcesColor

        FlatMesh {
            x: 15
            anchors.verticalCenter: parent.verticalCenter
            width: about.pluginLogoSize
            height: about.pluginLogoSize
            color: "white"
            source: about.pluginLogoSource
        }

        MouseArea {
            id: closeButton
            anchors { right: parent.right; rightMargin: 10; verticalCenter: parent.verticalCenter }
            width: 20
            height: 20
            hoverEnabled: true
            onClicked: about.visible = false

            Repeater {
                model: [45, -45]

                Rectangle {
                    anchors.centerIn: parent
                    anchors.alignWhenCentered: false
                    width: 15
                    height: closeButton.containsMouse ? 3 : 1.5
                    rotation: modelData
                    antialiasing: true
                    color: "white"
                }
            }
        }
    }

    Row {
        id: tabBar
        anchors { top: logoBar.bottom; topMargin: 15; horizontalCenter: parent.horizontalCenter }
        width: parent.width - 30

        Repeater {
            model: ["User Details", "Credits"]

            MouseArea {
                id: tab

                readonly property bool current: index === about.currentTab

                width: title.width + 30
                height: 20
                hoverEnabled: true
                onClicked: about.currentTab = index

                Label {
                    id: title
                    text: modelData
                    color: tab.current ? "#ff000000" : tab.containsMouse ? "#aa000000" : "#55000000"
                    font.pixelSize: 13
                }

                Rectangle {
                    y: title.height + 6
                    width: title.width
                    height: 4
                    color: tab.current ? about.paResourcesColor : tab.containsMouse ? "#ffdddddd" : "transparent"
                }
            }
        }
    }

    Item {
        anchors { top: tabBar.bottom; left: tabBar.left }
        visible: about.currentTab === 0

        Label { y: 20; text: "Version :" }
        Label { x: 90; y: 20; text: header.versionString() }
        Label { y: 50; text: "Processor :" }
        Label { x: 90; y: 50; text: header.processorString() }
    }

    Label {
        anchors { top: tabBar.bottom; topMargin: 20; left: tabBar.left }
        width: about.width - 26
        visible: about.currentTab === 1
        text: about.keepEntriesTogether(header.creditsString())
        textFormat: Text.RichText
        wrapMode: Text.WordWrap
        font.pixelSize: 10
    }
}
