#pragma once

#include "SoundFile.h"
#include "host/Instance.h"

namespace QV::HOST {

/// Shows the plug-in's editor until the user closes it. Meanwhile the sound loops through the plug-in in real time, so
/// that the meters move; it goes to no sound card. Throws `std::runtime_error` when there can be no editor.
void preview(Instance& plugIn, const StereoSound& sound);

} // namespace QV::HOST
