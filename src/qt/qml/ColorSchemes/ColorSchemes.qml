pragma Singleton
import QtQuick

QtObject {
    component Scheme: QtObject {
        property color indicatorColor
        property color labelColor
        property color layer1Color
        property color layer1GradientColor
        property color layer2Color
        property color layer2GradientColor
        property color layer3Color
        property color layer3GradientColor
        property color refractionColor
    }

    readonly property Scheme white: Scheme {
        indicatorColor: "#1b1d21"
        labelColor: "#222222"
        layer1Color: "#f4f5f7"
        layer1GradientColor: "#dfe1e5"
        layer2Color: "#d0d3d8"
        layer2GradientColor: "#b4b8bf"
        layer3Color: "#9a9ea6"
        layer3GradientColor: "#7c8088"
        refractionColor: "#80ffffff"
    }

    readonly property Scheme black: Scheme {
        indicatorColor: "#f4f5f7"
        labelColor: "#96ffffff"
        layer1Color: "#3d4148"
        layer1GradientColor: "#2a2d33"
        layer2Color: "#24262b"
        layer2GradientColor: "#1b1d21"
        layer3Color: "#131417"
        layer3GradientColor: "#0a0b0d"
        refractionColor: "#1affffff"
    }
}
