import QtQuick

DialogFXF {
    id: dialog

    function show(errorTextMessage) {
        message.text = errorTextMessage
        visible = true
    }

    function accept() {
        visible = false
    }

    title: "Error"
    focusItem: okButton

    onEnterPressed: accept()

    buttons: ButtonControl { id: okButton; text: "OK"; onClicked: dialog.accept() }

    DialogText {
        id: message
        anchors { fill: parent; margins: 14; bottomMargin: 14 + okButton.height }
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        color: "#80FFFFFF"
        font.pixelSize: 12
    }
}
