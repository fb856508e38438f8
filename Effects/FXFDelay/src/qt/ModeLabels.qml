import QtQuick

// The clickable names beside a lever; the selected one glows.
SwitchVerticalClick {
    id: labels

    property var names: []
    property bool alignRight: false
    property real selectedGlow: 1

    Repeater {
        model: labels.names

        GlowText {
            x: labels.alignRight ? labels.width - width : 0
            y: 5 + 17 * index
            text: modelData
            mouseOver: [labels.mouseOver0, labels.mouseOver1, labels.mouseOver2][index]
            glowOpacity: labels.param.value === index ? labels.selectedGlow : 0
        }
    }
}
