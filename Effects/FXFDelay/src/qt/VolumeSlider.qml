import QtQuick

KnobSprite {
    id: slider

    width: 74
    height: 31
    source: "qrc:/MainComponent/img/volume_handle_111.webp"
    frameCount: 111
    numCoarseSteps: 200
    factorFineAdjust: 5
    numPixelPerStep: 2
    textvisible: false

    PanelText {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 15
        anchors.right: parent.left
        anchors.rightMargin: slider.showValue ? -4 : -2
        text: slider.labelText
        font.pixelSize: slider.showValue ? 9 : 10
        font.letterSpacing: slider.showValue ? 0 : 0.5
    }
}
