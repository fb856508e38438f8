/*
 * Makes preset handles from item handles by a checked downcast.
 */
#include "sound/Handles.h"

#include "sound/items/presets/Preset.h"

namespace QV::SOUND {

HPreset::HPreset(const HItem& item) : HItem(dynamic_cast<Preset*>(ItemAccessor::itemOf(item))) {}

} // namespace QV::SOUND
