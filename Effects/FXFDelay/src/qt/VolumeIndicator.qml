import QtQuick
import Qt5Compat.GraphicalEffects

// A level meter that fills from the left.
Item {
    id: meter

    property var param: PlaceholderParameter { value: 0.5 }
    readonly property int automationParameter: param.automationID

    width: 54
    height: 4

    Image {
        id: fullScale
        anchors.fill: parent
        source: "qrc:/MainComponent/img/volume_fader_full.webp"
        sourceSize: Qt.size(meter.width, meter.height)
        visible: false
    }

    Item {
        id: mask
        anchors.fill: parent
        visible: false

        Rectangle { width: meter.param.value * meter.width; height: meter.height; color: "black" }
    }

    OpacityMask { anchors.fill: parent; source: fullScale; maskSource: mask; visible: meter.param.value > 0 }
}
