import QtQuick

// Its children are declared inside `objectParent` and keep its coordinates, but are drawn in that item's static
// parent: an item with `layer.enabled`, or another StaticItem.
Item {
    property var objectParent: null
    readonly property var staticItemParent: objectParent ? objectParent.staticItemParent ?? null : null
    readonly property bool hasStaticParent: staticItemParent !== null

    parent: hasStaticParent ? staticItemParent : objectParent
    x: hasStaticParent ? objectParent.x : 0
    y: hasStaticParent ? objectParent.y : 0
    width: objectParent ? objectParent.width : 0
    height: objectParent ? objectParent.height : 0
    visible: objectParent ? objectParent.visible : false
}
