import QtQuick

// The modulation lever, and the controls of the effect that it selects.
Item {
    id: section

    // What the panel shows under its controls and over them.
    property Image backdrop: null
    property Image shade: null

    state: ["Off", "Phaser", "Filter"][ui.paramModulationMode.value]
    states: [
        State { name: "Off"; PropertyChanges { target: placeholders; opacity: 0.5 } },
        State { name: "Phaser"; PropertyChanges { target: phaser; opacity: 1; enabled: true } },
        State { name: "Filter"; PropertyChanges { target: filter; opacity: 1; enabled: true } }
    ]
    transitions: Transition {
        enabled: ui.transitionsEnabled
        NumberAnimation { property: "opacity" }
    }

    PanelText { x: 70; y: 66; text: "Modulation"; color: "#FFFFFF" }

    SwitchVerticalDrag { x: 42; y: 83; param: ui.paramModulationMode }

    ModeLabels {
        x: 71
        y: 86
        width: 42
        height: 63
        param: ui.paramModulationMode
        names: [qsTr("Off"), qsTr("Phaser"), qsTr("Filter")]
    }

    ControlSet {
        id: placeholders
        Repeater {
            model: [30, 93, 156]
            Image { x: modelData; y: 166; width: 48; height: 48; source: "qrc:/MainComponent/img/poti_disabled.webp" }
        }
    }

    ControlSet {
        id: phaser
        KnobSmallDark { x: 30; y: 166; param: ui.paramPhaserDepth }
        KnobSprite {
            x: 90
            y: 166
            width: 53
            height: 48
            name: "Feedback"
            param: ui.paramPhaserFeedback
            source: "qrc:/MainComponent/img/poti_dark_6.webp"
            frameCount: 6
            numCoarseSteps: 200
            factorFineAdjust: 1
            numPixelPerStep: 2
            textoffset: 1
        }
        KnobRate {
            x: 156
            y: 166
            param: ui.paramPhaserRate
            sync: ui.paramPhaserSync
            led: ui.paramPhaserRateLED
            backdrop: section.backdrop
            shade: section.shade
        }
    }

    ControlSet {
        id: filter
        KnobSmallDark { x: 30; y: 166; param: ui.paramFilterCutoff }
        KnobSmallDark { x: 93; y: 166; param: ui.paramFilterDepth }
        KnobRate {
            x: 156
            y: 166
            param: ui.paramFilterRate
            sync: ui.paramFilterSync
            led: ui.paramFilterRateLED
            backdrop: section.backdrop
            shade: section.shade
        }
        SelectorCyclic { x: 117; y: 123; width: 42; height: 15; param: ui.paramFilterMode }
        SelectorFilterReso {
            x: 165
            y: 123
            width: 31
            height: 15
            param: ui.paramFilterResonance
            filterMode: ui.paramFilterMode.value
        }
    }
}
