/*
 * Registers C++ types under QML module names and makes compiled-in resources reachable by their
 * paths.
 */
#include "quick/Registration.h"

#include "quick/shapes/QQuickFlatMeshItem.h"
#include "quick/support/QLevelPatch.h"
#include "quick/support/QMouseCursorHelper.h"

#include <QQmlEngine>

// Q_INIT_RESOURCE works only outside namespaces.
static void initSpriteTrees() {
    // Resources in a static library need this explicit call, or the linker may drop them.
    Q_INIT_RESOURCE(animatedSprite);
    Q_INIT_RESOURCE(animatedSpriteShaders);
}

namespace qv::quick {

namespace {

// Both modules share this version, so a change here alters what QML imports for either.
constexpr int moduleMajorVersion = 0;
constexpr int moduleMinorVersion = 1;

} // namespace

void registerShapesTypes() {
    qmlRegisterType<QQuickFlatMeshItem>("QVQuick.Shapes", moduleMajorVersion, moduleMinorVersion, "FlatMesh");
}

void initAnimatedSpriteResources() {
    initSpriteTrees();
}

void support::registerSupportTypes() {
    // The engine that runs the lambda owns the object and deletes it.
    qmlRegisterSingletonType<QMouseCursorHelper>("QVQuick.Support", moduleMajorVersion, moduleMinorVersion,
                                                 "MouseCursorHelper",
                                                 [](QQmlEngine*, QJSEngine*) { return new QMouseCursorHelper; });
    qmlRegisterType<QLevelPatch>("QVQuick.Support", moduleMajorVersion, moduleMinorVersion, "LevelPatch");
}

} // namespace qv::quick
