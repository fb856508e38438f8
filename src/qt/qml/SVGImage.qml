import QtQuick

// A vector picture at its natural size, rasterised for the pixels that it will really cover.
Image {
    id: picture

    // Qt multiplies a vector picture's source size by the screen's pixel ratio, but knows nothing of the view size.
    readonly property real viewScale: typeof ui === "undefined" ? 1 : ui.viewScaleFactor

    width: natural.implicitWidth
    height: natural.implicitHeight
    sourceSize: Qt.size(Math.ceil(width * viewScale), Math.ceil(height * viewScale))

    // Declared as a value, not a child, so that effects can use the picture's texture directly.
    readonly property Image natural: Image { source: picture.source }
}
