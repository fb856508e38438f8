import QtQuick
import "qrc:/QVQuick/AnimatedSprite"

// A knob drawn from a sprite sheet. Its label shows the value in place of the name while that is of interest.
KnobBase {
    id: knob

    property string source
    property int frameCount
    property int rowCount: frameCount
    property int columnCount: 1
    property alias rowMajorOrder: sprite.rowMajorOrder
    property alias asynchronous: sprite.asynchronous

    property string name: param.name
    property bool textvisible: true
    property int textoffset: 0
    property bool showValue: isMouseOver || recentChange.running
    readonly property string labelText: showValue ? param.valueStr : name

    Connections {
        target: knob
        function onValueChanged() { recentChange.restart() }
    }

    Timer {
        id: recentChange
        interval: 500
    }

    QVAnimatedSprite {
        id: sprite
        anchors.fill: parent
        z: 1
        source: knob.source
        frameCount: knob.frameCount
        rowCount: knob.rowCount
        columnCount: knob.columnCount
        currentFrame: knob.value * (knob.frameCount - 1)
    }

    PanelText {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.bottom
        anchors.topMargin: knob.textoffset
        // The texts are padded to a fixed width, which would push them off centre.
        text: knob.labelText.trim()
        visible: knob.textvisible
    }
}
