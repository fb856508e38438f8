import QtQuick

// The effect panel. Its frames and scales are part of the background, which tools/artwork draws around these positions.
Rectangle {
    width: 712
    height: 250
    color: "black"

    Image {
        id: background
        anchors.fill: parent
        source: "qrc:/MainComponent/img/background.webp"
        fillMode: Image.PreserveAspectCrop
    }

    VolumeIndicator { x: 531; y: 22; param: ui.paramInputLevelMono; backdrop: background; handle: input; shade: shade }
    VolumeIndicator { x: 630; y: 22; param: ui.paramOutputLevelMono; backdrop: background; handle: output; shade: shade }
    VolumeSlider { id: input; x: 518; y: 14; name: "In"; param: ui.paramInput }
    VolumeSlider { id: output; x: 617; y: 14; name: "Out"; param: ui.paramOutput }

    SelectorTimeMode { id: timeMode; x: 317; y: 34; param: ui.paramTimeModeSingle }

    KnobSmallLight { x: 254; y: 166; name: "Mix"; param: ui.paramMix }
    KnobSmallLight { x: 408; y: 166; name: "Feedback"; param: ui.paramFeedback; numCoarseSteps: 240 }

    KnobSprite {
        x: 302
        y: 57
        width: 108
        height: 108
        name: "Delay"
        param: ui.paramDelayTimeSingle
        source: "qrc:/MainComponent/img/poti_main_384.webp"
        // This sheet takes longer than everything else together, and the host would wait for it.
        asynchronous: true
        frameCount: 384
        rowCount: 16
        columnCount: 24
        numCoarseSteps: 400
        factorFineAdjust: timeMode.freeRunning ? 5 : 1
        numPixelPerStep: 3
        textoffset: 7
        showValue: true
    }

    SelectorCyclic { x: 324; y: 215; width: 60; height: 15; param: ui.paramStereoMode }

    SectionStyle { anchors.left: parent.left; width: 230; height: parent.height }
    SectionModulation {
        anchors.right: parent.right
        width: 230
        height: parent.height
        backdrop: background
        shade: shade
    }

    Image {
        id: shade
        anchors.fill: parent
        source: "qrc:/MainComponent/img/shadow_layer.webp"
        opacity: 0.35
    }
}
