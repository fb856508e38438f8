import QtQuick

// Always plain: it shows preset names, which must not be able to bring markup or pictures with them.
Text {
    textFormat: Text.PlainText
    color: "#d9FFFFFF"
    font.family: "Roboto Medium"
    font.pixelSize: 14
}
