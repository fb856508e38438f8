/*
 * Registers compiled-in Qt resource trees: each function in the namespace forwards to a static one
 * at global scope, which names the trees it needs.
 */
#include "fxf/qt/qml/Resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE works only outside namespaces.
static void initSharedControlTrees() {
    Q_INIT_RESOURCE(audioComponentsCommon);
    Q_INIT_RESOURCE(colorSchemes);
}

static void initCommonTrees() {
    Q_INIT_RESOURCE(fxfCommon);
    Q_INIT_RESOURCE(fxfCommonFonts);
}

namespace QV::FXF {

void initSharedControlResources() {
    initSharedControlTrees();
}

void initCommonResources() {
    initCommonTrees();
}

} // namespace QV::FXF
