import QtQuick

// Steps through the filter's resonances, showing the response of each.
SelectorCyclic {
    id: selector

    property int filterMode
    readonly property var modeNames: ["LP", "HP", "NT"]

    text: ""
    source: `qrc:/MainComponent/svg/filter icons_${modeNames[filterMode]} ${currentState}.svg`

    TintedIcon {
        anchors.centerIn: parent
        source: selector.source
        color: selector.area.colorFor("#b3b3b3", "#FFFFFF", "#6b6b6b")
    }
}
