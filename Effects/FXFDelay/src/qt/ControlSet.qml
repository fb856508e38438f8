import QtQuick

// Controls that share their places with other sets. Hidden and deaf until a state of the section fades them in.
Item {
    anchors.fill: parent
    opacity: 0
    visible: opacity > 0
    enabled: false
}
