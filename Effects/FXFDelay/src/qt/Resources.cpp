/*
 * Registers three Qt resource collections through a file-local function, which the public one in
 * the namespace calls.
 */
#include "fxfdelay/qt/Resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE works only outside namespaces.
static void initMainComponentTrees() {
    Q_INIT_RESOURCE(mainComponent);
    Q_INIT_RESOURCE(mainComponentImages);
    Q_INIT_RESOURCE(mainComponentImages2x);
}

void QV::FXFDELAY::initMainComponentResources() {
    initMainComponentTrees();
}
