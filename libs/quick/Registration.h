#pragma once

// Call each of these after the Qt application exists and before any QML is loaded. Calling one again does no harm.

namespace qv::quick {

/// Makes `FlatMesh` of the QML module "QVQuick.Shapes" 0.1 available.
void registerShapesTypes();

/// Makes `QVAnimatedSprite` available to QML that imports "qrc:/QVQuick/AnimatedSprite".
void initAnimatedSpriteResources();

namespace support {

/// Makes the singleton `MouseCursorHelper` of the QML module "QVQuick.Support" 0.1 available, one for each engine,
/// and the type `LevelPatch`.
void registerSupportTypes();

} // namespace support

} // namespace qv::quick
