import QtQuick
import "qrc:///FXFCommon"

FXFMain {
    id: root

    componentWidth: panel.width
    componentHeight: panel.height
    pluginLogoSource: "qrc:///MainComponent/resources/QV_VANTREL_Logo.obj"
    pluginLogoAboutScreenSize: 150
    pluginLogoColor: "#FF000000"

    FXFDelay {
        id: panel
        y: root.fxfHeaderHeight
    }
}
