#pragma once

#include "fxf/qt/header/HeaderTexts.h"

#include <string>
#include <string_view>
#include <vector>

namespace QV::FXFDELAY {

/// Tells the framework that it is to be this delay. Further calls do nothing.
void registerProduct();

/// The credits come in a fresh order with every call, so that nobody is always last.
FXF::COMP::HeaderTexts makeHeaderTexts();

namespace COMP {

/// In the order in which the factory presets are listed; each is a file name without its extension.
const std::vector<std::string>& factoryPresetNames();

} // namespace COMP

} // namespace QV::FXFDELAY
