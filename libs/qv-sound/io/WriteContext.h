#pragma once

#include "sound/io/ItemStreamObservers.h"

namespace QV::SOUND {

/// The state of one write.
struct WriteContext : StreamContext {};

} // namespace QV::SOUND
