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
    readonly property var uncachedItem: uncachedLayer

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

    // Drawn above the scene, outside the layers that the window caches it in, in the root's coordinates: for what
    // changes many times a second, such as a level meter, which would have all of the scene drawn again each time.
    // Hidden while a sheet covers the controls, and then what would show here draws in its own place.
    Item {
        id: uncachedLayer

        parent: root.Window.contentItem
        x: root.x
        y: root.y
        width: root.width
        height: root.height
        scale: root.scale
        transformOrigin: Item.TopLeft
        visible: !(aboutScreen.visible || saveAsOverlay.visible || confirmDeleteOverlay.visible || errorOverlay.visible)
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
