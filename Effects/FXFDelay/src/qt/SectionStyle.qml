import QtQuick

// The delay style's lever, and a set of three knobs for each style.
Item {
    state: ["Modern", "Vintage Digital", "Diffusion"][ui.paramStyle.value]
    states: [
        State { name: "Modern"; PropertyChanges { target: modern; opacity: 1; enabled: true } },
        State { name: "Vintage Digital"; PropertyChanges { target: vintage; opacity: 1; enabled: true } },
        State { name: "Diffusion"; PropertyChanges { target: diffusion; opacity: 1; enabled: true } }
    ]
    transitions: Transition {
        enabled: ui.transitionsEnabled
        NumberAnimation { property: "opacity" }
    }

    PanelText { x: 100; y: 66; text: "Delay Mode"; color: "#FFFFFF" }

    SwitchVerticalDrag { x: 164; y: 83; param: ui.paramStyle }

    ModeLabels {
        x: 75
        y: 86
        width: 85
        height: 57
        param: ui.paramStyle
        names: ["Modern", "Vintage Digital", "Diffusion"]
        alignRight: true
        selectedGlow: 0.8
    }

    ControlSet {
        id: modern
        KnobSmallDark { x: 26; y: 166; param: ui.paramStyleModernSaturation }
        KnobSmallDark { x: 90; y: 166; param: ui.paramStyleModernLowcut }
        KnobSmallDark { x: 153; y: 166; param: ui.paramStyleModernHighcut }
    }

    ControlSet {
        id: vintage
        KnobSprite {
            x: 26
            y: 166
            width: 48
            height: 48
            param: ui.paramStyleVintageDigitalQuality
            source: "qrc:/MainComponent/img/poti_dark_4.webp"
            frameCount: 4
            numCoarseSteps: 200
            factorFineAdjust: 1
            numPixelPerStep: 2
            textoffset: 1
        }
        KnobSmallDark { x: 90; y: 166; param: ui.paramStyleVintageDigitalLowcut }
        KnobSmallDark { x: 153; y: 166; param: ui.paramStyleVintageDigitalHighcut }
    }

    ControlSet {
        id: diffusion
        KnobSmallDark { x: 26; y: 166; param: ui.paramStyleDiffusionAmount }
        KnobSmallDark { x: 90; y: 166; param: ui.paramStyleDiffusionSize; numCoarseSteps: 180 }
        KnobSmallDark { x: 153; y: 166; param: ui.paramStyleDiffusionModulation }
    }
}
