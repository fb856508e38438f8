import QtQuick

// A vertical scroll bar along the right side of a Flickable, shown while there is something to scroll to.
Item {
    id: bar

    required property Flickable flickable
    readonly property real scrollRange: Math.max(0, flickable.contentHeight - flickable.height)
    readonly property real handleRange: height - handle.height

    function scrollTo(contentY) {
        flickable.contentY = Math.min(scrollRange, Math.max(0, contentY))
    }

    function scrollUp() {
        scrollTo(flickable.contentY - flickable.height / 4)
    }

    function scrollDown() {
        scrollTo(flickable.contentY + flickable.height / 4)
    }

    anchors { top: flickable.top; bottom: flickable.bottom; right: flickable.right; rightMargin: 6 }
    width: 5
    visible: flickable.visibleArea.heightRatio < 1

    Rectangle {
        id: handle
        y: bar.scrollRange > 0 ? bar.handleRange * bar.flickable.contentY / bar.scrollRange : 0
        width: parent.width
        height: Math.max(20, bar.flickable.visibleArea.heightRatio * bar.height)
        radius: 1
        color: "#5e5e5e"
    }

    MouseArea {
        // Where the handle is held; a press beside it takes it by the middle.
        property real grip

        function follow(mouse) {
            if (bar.handleRange > 0)
                bar.scrollTo((mouse.y - grip) / bar.handleRange * bar.scrollRange)
        }

        anchors.fill: parent
        preventStealing: true
        onPressed: mouse => {
            const onHandle = mouse.y >= handle.y && mouse.y < handle.y + handle.height
            grip = onHandle ? mouse.y - handle.y : handle.height / 2
            follow(mouse)
        }
        onPositionChanged: mouse => follow(mouse)
    }
}
