import QtQuick

// The root of a scene: header, dialogs and about screen around the product's controls, scaled to the view size.
Item {
    id: root

    property string pluginLogoSource
    property color pluginLogoColor
    property int pluginLogoAboutScreenSize
    property color paRColor: "#2A2C2E"
    property real componentWidth
    property real componentHeight
    readonly property real fxfHeaderHeight: ui.isRVXCompactView ? 0 : headerBar.height
    readonly property bool useStaticHierarchy: true
    readonly property var staticItem: staticLayer

    width: componentWidth
    height: fxfHeaderHeight + componentHeight
    scale: ui.viewScaleFactor
    transformOrigin: Item.TopLeft

    // Whatever never changes is drawn once, into this texture, at the resolution of the screen.
    Item {
        id: staticLayer

        readonly property real pixelsPerUnit: ui.viewScaleFactor * Screen.devicePixelRatio

        anchors.fill: parent
        layer.enabled: true
        layer.smooth: true
        layer.samples: 4
        layer.textureSize: Qt.size(width * pixelsPerUnit, height * pixelsPerUnit)
    }

    FXFHeader {
        id: headerBar
        z: 1
        width: root.width
        visible: !ui.isRVXCompactView
        onLogoClicked: aboutScreen.visible = true
    }

    SaveAsOverlay { id: saveAsOverlay }
    ConfirmDeleteOverlay { id: confirmDeleteOverlay }
    ErrorOverlay { id: errorOverlay }

    AboutScreen {
        id: aboutScreen
        z: 3
        width: root.width
        height: root.height
        pluginLogoSource: root.pluginLogoSource
        pluginLogoColor: root.pluginLogoColor
        pluginLogoSize: root.pluginLogoAboutScreenSize
        paResourcesColor: root.paRColor
    }

    Connections {
        target: header
        function onSaveAsClicked() { saveAsOverlay.show() }
        function onDeleteClicked() { confirmDeleteOverlay.visible = true }
        function onPresetError(errorMessage) { errorOverlay.show(errorMessage) }
    }
}
