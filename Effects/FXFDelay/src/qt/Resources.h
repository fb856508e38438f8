#pragma once

namespace QV::FXFDELAY {

/// Registers ":/MainComponent": the panel's QML, icons and bitmaps. Calling it again does no harm.
void initMainComponentResources();

} // namespace QV::FXFDELAY
