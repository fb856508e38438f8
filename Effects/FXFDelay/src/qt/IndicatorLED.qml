import QtQuick

Item {
    id: led

    property var param
    readonly property int automationParameter: param?.automationID ?? -1
    property int ledSize: 26

    width: ledSize
    height: ledSize

    Image { anchors.fill: parent; source: "qrc:/MainComponent/img/led_off.webp" }
    Image { anchors.fill: parent; source: "qrc:/MainComponent/img/led_on.webp"; opacity: led.param?.value ?? 0 }
}
