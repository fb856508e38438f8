import QtQuick

// A modulation rate with its LED. The tempo-sync switch stands where the name would, and makes way for the value.
KnobSmallDark {
    id: knob

    property alias sync: syncSwitch.param
    property alias led: rateLed.param
    // What the panel shows under the LED and over it, for drawing the light above the rest of the scene.
    property alias backdrop: rateLed.backdrop
    property alias shade: rateLed.shade

    factorFineAdjust: sync.value ? 1 : 5
    textvisible: showValue

    IndicatorLED { id: rateLed; x: 37; y: 43; knob: knob; covered: knob.textvisible }

    SelectorCyclic {
        id: syncSwitch
        x: 9
        y: 49
        width: 31
        height: 15
        text: param.value ? "Note" : "Hz"
        opacity: knob.showValue ? 0 : 1
    }
}
