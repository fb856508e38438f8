#pragma once

#include "gp/values/Version.h"
#include "uret/Flavour.h"

namespace qv::uret {

class EventQueue;

/// Adds the super properties that picture the moment, the user, the application and the machine.
void addSystemInformation(EventQueue& queue, const QV::GP::Version& version, Flavour flavour);

} // namespace qv::uret
