import QtQuick

KnobSprite {
    width: 48
    height: 48
    source: "qrc:/MainComponent/img/poti_dark_127.webp"
    frameCount: 127
    rowCount: 64
    columnCount: 2
    rowMajorOrder: false
    numCoarseSteps: 200
    factorFineAdjust: 5
    numPixelPerStep: 2
    textoffset: 1
}
