import QtQuick
import QVQuick.Support 0.1
import "qrc:/QVQuick/AnimatedSprite"

// A rate LED, lit as brightly as its parameter says.
//
// The light follows the modulation while audio plays. Where the scene has a place above its cached layers (the root's
// `uncachedItem`), the lit part draws itself there whenever nothing fades or covers it, together with what the panel
// shows in its place: the `backdrop` under it, and the `knob` (a sprite knob) and the `shade` over it. The rest of the
// scene is then not drawn again for each step of the light. Once that copy has come to rest, a patch shows the light in
// a window of its own, and the window of the scene draws no frame at all for a step of the light.
Item {
    id: led

    property var param
    readonly property int automationParameter: param?.automationID ?? -1
    property int ledSize: 26
    property Image backdrop: null
    property Item knob: null
    property Image shade: null
    // What would show over the light, such as a value read-out, which the copy above would hide.
    property bool covered: false

    readonly property real brightness: param?.value ?? 0
    // The part of the image that the light reaches. Whatever else of the panel overlaps the LED, such as a switch
    // beside it, stays outside.
    readonly property rect lit: Qt.rect(4, 4, 18, 19)

    readonly property Item uncached: {
        for (let item = parent; item; item = item.parent) {
            if (item.uncachedItem !== undefined) return item.uncachedItem
        }
        return null
    }
    // Where an item is in the root's coordinates, which the uncached item shares.
    function originOf(item) {
        let x = 0, y = 0
        for (; item && item.uncachedItem === undefined; item = item.parent) {
            x += item.x
            y += item.y
        }
        return Qt.point(x, y)
    }
    // A section's cross-fade changes everything around the light, and draws the whole scene anyway.
    readonly property bool unfaded: {
        for (let item = led; item && item.uncachedItem === undefined; item = item.parent) {
            if (item.opacity !== 1) return false
        }
        return true
    }
    readonly property bool drawnAbove: uncached !== null && uncached.visible && visible && unfaded && !covered
                                       && backdrop !== null && knob !== null && shade !== null
    readonly property point litOrigin: {
        const origin = originOf(led)
        return Qt.point(origin.x + lit.x, origin.y + lit.y)
    }

    width: ledSize
    height: ledSize

    // One of the panel's images, at its place.
    component Copy: Image {
        property Image of: null
        readonly property point origin: led.originOf(of)
        visible: of !== null
        x: origin.x - led.litOrigin.x
        y: origin.y - led.litOrigin.y
        width: of ? of.width : 0
        height: of ? of.height : 0
        source: of ? of.source : ""
        fillMode: of ? of.fillMode : Image.Stretch
        opacity: of ? of.opacity : 1
    }

    Image { anchors.fill: parent; source: "qrc:/MainComponent/img/led_off.webp" }
    Image {
        anchors.fill: parent
        source: "qrc:/MainComponent/img/led_on.webp"
        opacity: led.drawnAbove ? 0 : led.brightness
    }

    Item {
        parent: led.uncached
        x: led.litOrigin.x
        y: led.litOrigin.y
        width: led.lit.width
        height: led.lit.height
        visible: led.drawnAbove
        clip: true

        Copy { id: backdropCopy; of: led.backdrop }

        Image {
            id: offCopy
            x: -led.lit.x
            y: -led.lit.y
            width: led.width
            height: led.height
            source: "qrc:/MainComponent/img/led_off.webp"
        }
        Image {
            x: -led.lit.x
            y: -led.lit.y
            width: led.width
            height: led.height
            id: onCopy
            source: "qrc:/MainComponent/img/led_on.webp"
            opacity: patch.sceneLevel
        }

        QVAnimatedSprite {
            id: knobCopy
            readonly property Item knob: led.knob ?? led
            readonly property point origin: led.originOf(knob)
            x: origin.x - led.litOrigin.x
            y: origin.y - led.litOrigin.y
            width: knob.width
            height: knob.height
            source: led.knob ? led.knob.source : ""
            frameCount: led.knob ? led.knob.frameCount : 1
            rowCount: led.knob ? led.knob.rowCount : 1
            columnCount: led.knob ? led.knob.columnCount : 1
            rowMajorOrder: led.knob ? led.knob.rowMajorOrder : true
            currentFrame: led.knob ? led.knob.value * (led.knob.frameCount - 1) : 0
        }

        Copy { id: shadeCopy; of: led.shade }

        LevelPatch {
            id: patch
            anchors.fill: parent
            kind: LevelPatch.Light
            level: led.brightness
            // Whatever else it copies is loaded.
            active: led.drawnAbove && [backdropCopy, offCopy, onCopy, shadeCopy].every(i => i.status === Image.Ready)
                    && knobCopy.ready
            look: [led.litOrigin, knobCopy.currentFrame, shadeCopy.opacity, backdropCopy.x, backdropCopy.y,
                   Screen.devicePixelRatio * (typeof ui === "undefined" ? 1 : ui.viewScaleFactor)]
        }
    }
}
