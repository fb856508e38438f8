import QtQuick
import QVQuick.Support 0.1
import "qrc:/QVQuick/AnimatedSprite"

// A level meter that fills from the left, in whole device pixels.
//
// The level moves with the audio. Where the scene has a place above its cached layers (the root's `uncachedItem`),
// the meter draws itself there, together with what its parent shows in its place: the `backdrop` under it, and the
// `handle` (a sprite knob) and the `shade` over it, all three siblings of the meter. The rest of the scene is then not
// drawn again for a new level.
Item {
    id: meter

    property var param: PlaceholderParameter { value: 0.5 }
    readonly property int automationParameter: param.automationID
    property Image backdrop: null
    property Item handle: null
    property Image shade: null

    readonly property real pixelsPerUnit: (typeof ui === "undefined" ? 1 : ui.viewScaleFactor) * Screen.devicePixelRatio
    // A level that moves by less than a pixel changes nothing on the screen.
    readonly property real shownWidth: Math.round(patch.sceneLevel * width * pixelsPerUnit) / pixelsPerUnit

    readonly property Item uncached: {
        for (let item = parent; item; item = item.parent) {
            if (item.uncachedItem !== undefined) return item.uncachedItem
        }
        return null
    }
    // In the root's coordinates, which the uncached item shares.
    readonly property point origin: {
        let x = 0, y = 0
        for (let item = meter; item && item.uncachedItem === undefined; item = item.parent) {
            x += item.x
            y += item.y
        }
        return Qt.point(x, y)
    }
    readonly property bool drawnAbove: uncached !== null && uncached.visible

    width: 54
    height: 4

    // Its left part, unscaled. Its edges are smoothed as the scene's multisampling would.
    component Fill: Image {
        readonly property bool ready: status === Image.Ready
        width: meter.shownWidth
        height: meter.height
        visible: width > 0
        source: "qrc:/MainComponent/img/volume_fader_full.webp"
        sourceSize: Qt.size(meter.width, meter.height)
        fillMode: Image.Pad
        horizontalAlignment: Image.AlignLeft
        antialiasing: true
    }

    Fill { visible: !meter.drawnAbove && width > 0 }

    // A unit wider all round, so that the pixels its edges share with the scene are drawn over too.
    Item {
        parent: meter.uncached
        x: meter.origin.x - 1
        y: meter.origin.y - 1
        width: meter.width + 2
        height: meter.height + 2
        visible: meter.drawnAbove
        clip: true

        Image {
            id: backdropCopy
            visible: meter.backdrop !== null
            x: meter.backdrop ? meter.backdrop.x - meter.x + 1 : 0
            y: meter.backdrop ? meter.backdrop.y - meter.y + 1 : 0
            width: meter.backdrop ? meter.backdrop.width : 0
            height: meter.backdrop ? meter.backdrop.height : 0
            source: meter.backdrop ? meter.backdrop.source : ""
            fillMode: meter.backdrop ? meter.backdrop.fillMode : Image.Stretch
        }

        Fill { id: fillCopy; x: 1; y: 1 }

        QVAnimatedSprite {
            id: handleCopy
            visible: meter.handle !== null
            x: meter.handle ? meter.handle.x - meter.x + 1 : 0
            y: meter.handle ? meter.handle.y - meter.y + 1 : 0
            width: meter.handle ? meter.handle.width : 0
            height: meter.handle ? meter.handle.height : 0
            source: meter.handle ? meter.handle.source : ""
            frameCount: meter.handle ? meter.handle.frameCount : 1
            rowCount: meter.handle ? meter.handle.rowCount : 1
            columnCount: meter.handle ? meter.handle.columnCount : 1
            rowMajorOrder: meter.handle ? meter.handle.rowMajorOrder : true
            currentFrame: meter.handle ? meter.handle.value * (meter.handle.frameCount - 1) : 0
        }

        Image {
            id: shadeCopy
            visible: meter.shade !== null
            x: meter.shade ? meter.shade.x - meter.x + 1 : 0
            y: meter.shade ? meter.shade.y - meter.y + 1 : 0
            width: meter.shade ? meter.shade.width : 0
            height: meter.shade ? meter.shade.height : 0
            source: meter.shade ? meter.shade.source : ""
            opacity: meter.shade ? meter.shade.opacity : 1
        }

        LevelPatch {
            id: patch
            x: 1
            y: 1
            width: meter.width
            height: meter.height
            kind: LevelPatch.Meter
            level: meter.param.value
            // Whatever else it copies is loaded.
            active: meter.drawnAbove && fillCopy.ready && (!meter.backdrop || backdropCopy.status === Image.Ready)
                    && (!meter.handle || handleCopy.ready) && (!meter.shade || shadeCopy.status === Image.Ready)
            look: [meter.pixelsPerUnit, meter.origin, handleCopy.currentFrame, shadeCopy.opacity, backdropCopy.x,
                   backdropCopy.y]
        }
    }
}
