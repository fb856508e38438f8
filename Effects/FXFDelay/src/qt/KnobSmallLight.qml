import QtQuick

KnobSmallDark {
    source: "qrc:/MainComponent/img/poti_light_127.webp"
}
