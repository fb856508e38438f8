import QtQuick
import Qt5Compat.GraphicalEffects

// A label that lights up red.
Item {
    id: label

    property string text
    property real glowRadius: 10
    property real glowOpacity: 0
    property bool mouseOver: false
    property string fontFamily: "Open Sans"
    property int pixelSize: 10

    width: unlit.width
    height: unlit.height

    Behavior on glowOpacity { NumberAnimation {} }

    PanelText {
        id: unlit
        text: label.text
        color: label.mouseOver ? "#ececec" : "#b3b3b3"
        font.family: label.fontFamily
        font.pixelSize: label.pixelSize
    }

    // An effect is rasterised at its own size, whatever the view's. A sharp one is drawn larger and scaled down.
    component Halo: DropShadow {
        id: halo

        required property Text around
        required property real margin
        property int oversampling: 1

        x: -margin
        y: -margin
        width: (around.width + 2 * margin) * oversampling
        height: (around.height + 2 * margin) * oversampling
        scale: 1 / oversampling
        transformOrigin: Item.TopLeft
        cached: true
        source: Item {
            width: halo.width
            height: halo.height

            Text {
                x: halo.margin * halo.oversampling
                y: x
                scale: halo.oversampling
                transformOrigin: Item.TopLeft
                text: halo.around.text
                font: halo.around.font
                color: halo.color
            }
        }
    }

    // Not frameSwapped, which comes from the render thread: QML leaks what it relays from there as the window closes.
    Connections {
        target: firstFrame.shown ? null : label.Window.window
        function onAfterAnimating() { firstFrame.start() }
    }

    Timer {
        id: firstFrame

        property bool shown: false

        interval: 1
        onTriggered: shown = true
    }

    // Shadows compile their shaders, which must not hold up the editor's first frame. Only a lit label has them.
    Loader {
        active: firstFrame.shown && label.glowOpacity > 0
        opacity: label.glowOpacity
        sourceComponent: Item {
            Halo { around: unlit; margin: radius; samples: 16; radius: label.glowRadius; spread: 0.5; color: "#ff5555" }
            Halo { around: unlit; margin: 2; oversampling: 2; samples: 8; radius: 2; spread: 1; color: "#440000" }
        }
    }

    PanelText {
        text: label.text
        font: unlit.font
        color: label.mouseOver ? "#ffffff" : "#feb9ba"
        opacity: label.glowOpacity
    }
}
