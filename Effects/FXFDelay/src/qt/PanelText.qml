import QtQuick

Text {
    color: "#96FFFFFF"
    textFormat: Text.PlainText
    font.family: "Open Sans"
    font.pixelSize: 10
    font.letterSpacing: 0.5
}
