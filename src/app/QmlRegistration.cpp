/*
 * Registers the framework's QML types, then the Quick modules, then the resources, with the
 * product's own registration between the shared and the common ones.
 */
#include "fxf/app/QmlRegistration.h"

#include "fxf/app/EditorQt.h"
#include "fxf/app/Product.h"
#include "fxf/qt/header/QPluginHeader.h"
#include "fxf/qt/presets/QPresetsModel.h"
#include "fxf/qt/qml/Resources.h"
#include "quick/Registration.h"

namespace QV::FXF::APP {

void registerQml(const Product& product) {
    registerUncreatableType<EditorQt>("FXF", "Editor");
    registerUncreatableType<COMP::QPluginHeader>("FXF", "PluginHeader");
    registerUncreatableType<COMP::QPresetsModel>("FXF", "PresetsModel");

    qv::quick::initAnimatedSpriteResources();
    qv::quick::registerShapesTypes();
    qv::quick::support::registerSupportTypes();

    initSharedControlResources();
    // The hook is optional, and calling an empty std::function would throw.
    if (product.registerQml) product.registerQml();
    initCommonResources();
}

} // namespace QV::FXF::APP
