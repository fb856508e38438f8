#pragma once

#include "uia/graphics/MonitorLayout.h"

/// The process's snapshot of the display's monitors. UI thread only.
namespace QV::UIA {

/// Takes the snapshot when there is none. It is never empty: without a display it holds one monitor of no size.
const MonitorLayout& monitorLayout();

inline const std::vector<Monitor>& monitorList() {
    return monitorLayout().monitors();
}

void refreshMonitors();

/// The first call takes a snapshot, which changes of the display renew from then on.
bool hasMonitors();
bool monitorsBuilt();

/// Back to the state before the first `hasMonitors`.
void forgetMonitors();

} // namespace QV::UIA
