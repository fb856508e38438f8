import QtQuick

// What the dialogs share: a title bar, a body with a row of buttons, and the keyboard for as long as they show.
OverlayFXF {
    id: dialog

    property alias title: titleText.text
    property alias buttons: buttonRow.data
    default property alias content: body.data
    // Receives the keys; those it leaves come to the dialog.
    property Item focusItem: dialog

    signal enterPressed
    signal escapePressed

    width: 300
    height: 170
    color: "black"

    Keys.onEnterPressed: enterPressed()
    Keys.onReturnPressed: enterPressed()
    Keys.onEscapePressed: escapePressed()

    onVisibleChanged: {
        if (visible)
            focusItem.forceActiveFocus()
        else
            focusItem.focus = false
        editor.keyboardGrabEnabled = visible
    }

    // The editor lets go of the keyboard when the focus is not in a text field, and so does another dialog on closing.
    // A window that has lost the keyboard to another has no focus item, and must not take it back.
    Connections {
        target: editor
        enabled: dialog.visible
        function onKeyboardGrabEnabledChanged() {
            if (!dialog.visible || editor.keyboardGrabEnabled || !dialog.Window.activeFocusItem)
                return
            editor.keyboardGrabEnabled = true
        }
    }

    BevelledRectangle {
        id: titleBar
        anchors { top: parent.top; left: parent.left; right: parent.right; margins: 2 }
        height: 34
        color: "#4b4b4b"

        DialogText { id: titleText; x: 14; anchors.verticalCenter: parent.verticalCenter; font.pixelSize: 18 }
    }

    BevelledRectangle {
        id: body
        anchors { top: titleBar.bottom; bottom: parent.bottom; left: parent.left; right: parent.right; margins: 2 }
        color: "#4b4b4b"

        Row {
            id: buttonRow
            anchors { right: parent.right; bottom: parent.bottom; margins: 14 }
            spacing: 8
        }
    }
}
