import QtQuick

// Stands in for a parameter object, so that a control loads on its own and shows neutral values.
QtObject {
    property string name
    property real value: 0
    property real valueDefault: 0
    property string valueStr
    property int numSteps: 1
    property int automationID: -1
    property bool touched: false
}
