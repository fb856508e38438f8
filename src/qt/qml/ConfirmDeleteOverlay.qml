import QtQuick

DialogFXF {
    id: dialog

    function accept() {
        visible = false
        header.deleteCurrentPreset()
    }

    function cancel() {
        visible = false
    }

    title: "Delete Preset"

    onEnterPressed: accept()
    onEscapePressed: cancel()

    buttons: [
        ButtonControl { text: "Cancel"; onClicked: dialog.cancel() },
        ButtonControl { text: "Delete"; onClicked: dialog.accept() }
    ]

    DialogText {
        anchors { fill: parent; margins: 14; bottomMargin: 39 }
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        text: "Delete '" + header.currentPresetName + "' from disk?"
    }
}
