#pragma once

#include "fxfdelay/presets/Sound.h"

#include <span>

namespace QV::FXFDELAY::PRESETS {

/// What the build makes the factory presets from, in the order of their list. A fresh instance starts on the first.
std::span<const Sound> factorySounds();

} // namespace QV::FXFDELAY::PRESETS
