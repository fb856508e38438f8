import QtQuick

DialogFXF {
    id: dialog

    // The answers of header.validatePresetName.
    enum NameState { New, Used, Invalid }

    readonly property int nameState: header.validatePresetName(nameInput.text)

    function show() {
        visible = true
        nameInput.text = header.currentPresetName
        nameInput.selectAll()
    }

    function accept() {
        const name = nameInput.text
        cancel()
        header.savePresetAs(name)
    }

    function cancel() {
        visible = false
        nameInput.clear()
    }

    title: "Save New Preset"
    focusItem: nameInput

    // Replacing a preset takes a deliberate click.
    onEnterPressed: if (nameState === SaveAsOverlay.New) accept()
    onEscapePressed: cancel()

    buttons: [
        ButtonControl { text: "Cancel"; onClicked: dialog.cancel() },
        ButtonControl {
            text: dialog.nameState === SaveAsOverlay.Used ? "Replace" : "OK"
            enabled: dialog.nameState !== SaveAsOverlay.Invalid
            onClicked: dialog.accept()
        }
    ]

    DialogText { id: prompt; x: 14; y: 14; text: "New Preset Name" }

    Rectangle {
        x: 14
        y: 38
        width: parent.width - 2 * x
        height: 19
        radius: 2
        color: "#1e1e1e"
        border.color: "black"

        TextInput {
            id: nameInput
            anchors { fill: parent; leftMargin: 5; rightMargin: 5 }
            verticalAlignment: TextInput.AlignVCenter
            clip: true
            selectByMouse: true
            color: "#80FFFFFF"
            selectionColor: "#d6d6d6"
            selectedTextColor: "#1e1e1e"
            font.family: prompt.font.family
            font.pixelSize: 12
        }
    }

    // Says why OK is greyed out, or why it has become "Replace".
    DialogText {
        x: 14
        y: 64
        width: parent.width - 2 * x
        wrapMode: Text.Wrap
        color: "#dd4545"
        text: dialog.nameState === SaveAsOverlay.Used ? "Preset name already exists!"
            : dialog.nameState === SaveAsOverlay.Invalid ? header.presetNameProblem(nameInput.text) : ""
    }
}
