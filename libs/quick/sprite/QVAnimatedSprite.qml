import QtQuick

// Shows one frame of a sheet of equal cells. A fractional frame fades into the next one.
Item {
    id: sprite

    // An absolute URL: a relative one would be looked up beside this file.
    property string source
    property int frameCount
    property real currentFrame
    property int columnCount: 1
    property int rowCount: frameCount
    property bool interpolateFrames: true
    // Whether the frames run along the rows or down the columns.
    property bool rowMajorOrder: true
    // Decodes the sheet on another thread, and shows nothing until that is done.
    property alias asynchronous: sheetImage.asynchronous
    // Whether the sheet is there to be drawn.
    readonly property bool ready: sheetImage.status === Image.Ready

    Image {
        id: sheetImage

        source: sprite.source
        cache: true
        visible: false
    }

    ShaderEffect {
        readonly property Image sheet: sheetImage
        readonly property real rowIncrement: 1 / sprite.rowCount
        readonly property real columnIncrement: 1 / sprite.columnCount
        readonly property real currentColumn: columnOf(sprite.currentFrame)
        readonly property real currentRow: rowOf(sprite.currentFrame)
        readonly property real nextColumn: columnOf(sprite.currentFrame + 1)
        readonly property real nextRow: rowOf(sprite.currentFrame + 1)
        readonly property real fracFramePosition: sprite.currentFrame - Math.floor(sprite.currentFrame)
        readonly property string shaderFolder: "/QVQuick/AnimatedSprite/shaders/"

        function columnOf(frame) {
            return sprite.rowMajorOrder ? frame % sprite.columnCount : Math.floor(frame / sprite.rowCount)
        }

        function rowOf(frame) {
            return sprite.rowMajorOrder ? Math.floor(frame / sprite.columnCount) : frame % sprite.rowCount
        }

        anchors.fill: parent
        visible: sheetImage.status === Image.Ready
        vertexShader: shaderFolder + (sprite.rowMajorOrder ? "rowMajorOrder" : "columnMajorOrder") + ".vert.qsb"
        fragmentShader: shaderFolder + (sprite.interpolateFrames ? "interpolatedFrames" : "uninterpolatedFrames")
                        + ".frag.qsb"
    }
}
