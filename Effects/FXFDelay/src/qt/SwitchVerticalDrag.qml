import QtQuick
import "qrc:/QVQuick/AnimatedSprite"

// A three-way lever. It moves freely under the pointer and snaps to the nearest position when let go.
Item {
    id: lever

    property var param: PlaceholderParameter {}
    readonly property int automationParameter: param.automationID
    property int frameCount: 127
    property bool isTouched: false
    property real currentFrame: (1 - handle.value) * (frameCount - 1)

    width: 24
    height: 65

    Behavior on currentFrame {
        enabled: !lever.isTouched
        NumberAnimation { duration: 250 }
    }

    // What the knob logic drives in place of the parameter: 1 at the top, 0 at the bottom.
    PlaceholderParameter {
        id: handle

        readonly property int nearestPosition: Math.round(2 - 2 * value)

        valueDefault: value
        automationID: lever.automationParameter
        // The gesture encloses the time in which the parameter is written.
        onTouchedChanged: {
            if (touched)
                lever.param.touched = true
            lever.isTouched = touched
            if (!touched)
                lever.param.touched = false
        }
    }

    Binding {
        when: !lever.isTouched
        target: handle
        property: "value"
        value: 1 - lever.param.value / 2
        restoreMode: Binding.RestoreNone
    }

    Binding {
        when: lever.isTouched
        target: lever.param
        property: "value"
        value: handle.nearestPosition
        restoreMode: Binding.RestoreNone
    }

    QVAnimatedSprite {
        x: -3
        y: -6
        width: 30
        height: 80
        source: "qrc:/MainComponent/img/switch_transp_127.webp"
        frameCount: lever.frameCount
        rowCount: 32
        columnCount: 4
        rowMajorOrder: false
        currentFrame: lever.currentFrame
    }

    KnobBase {
        anchors.fill: parent
        param: handle
        numCoarseSteps: 100
        factorFineAdjust: 1
        numPixelPerStep: 1
    }
}
