import QtQuick

// A modulation rate with its LED. The tempo-sync switch stands where the name would, and makes way for the value.
KnobSmallDark {
    id: knob

    property alias sync: syncSwitch.param
    property alias led: rateLed.param

    factorFineAdjust: sync.value ? 1 : 5
    textvisible: showValue

    IndicatorLED { id: rateLed; x: 37; y: 43 }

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
