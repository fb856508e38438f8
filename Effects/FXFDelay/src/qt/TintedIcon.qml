import QtQuick
import Qt5Compat.GraphicalEffects
import "qrc:///FXFCommon"

Item {
    property alias source: icon.source
    property alias color: tint.color

    width: icon.width
    height: icon.height

    SVGImage { id: icon; visible: false }
    ColorOverlay { id: tint; anchors.fill: icon; source: icon }
}
