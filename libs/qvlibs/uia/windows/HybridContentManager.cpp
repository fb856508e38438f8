/*
 * Records on a Qt object which manager works on it, using a dynamic property.
 */
#include "uia/windows/HybridContentManager.h"

#include <QObject>
#include <QVariant>

namespace QV::UIA {

void setHybridContentManager(QObject& object, HybridContentManager* manager) {
    // An invalid `QVariant` removes the property.
    object.setProperty(hybridContentManagerProperty, manager ? QVariant::fromValue(manager) : QVariant());
}

} // namespace QV::UIA
