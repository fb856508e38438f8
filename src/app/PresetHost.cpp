/*
 * Creates the preset manager once, at construction, for whichever preset format the database
 * reports at that moment.
 */
#include "fxf/app/PresetHost.h"

namespace QV::FXF::APP {

PresetHost::PresetHost(AB::InterfaceBase& owner, COMP::Component& component)
    : owner_(owner), component_(component),
      presetManager_(DB::PresetManager::create(DB::PresetDatabase::instance().format(), component)) {}

} // namespace QV::FXF::APP
