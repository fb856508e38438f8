import QtQuick

// A surface lit from above.
Rectangle {
    id: surface

    // Keeps the edges inside a border.
    property real inset: 0

    Rectangle { x: surface.inset; y: x; width: parent.width - 2 * x; height: 1; color: "#0dffffff" }
    Rectangle { x: surface.inset; y: parent.height - 1 - x; width: parent.width - 2 * x; height: 1; color: "#0d000000" }
}
