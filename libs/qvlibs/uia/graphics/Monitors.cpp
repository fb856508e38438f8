/*
 * Keeps one `MonitorLayout` for the process and replaces its contents as a whole on each refresh.
 * `monitorLayout` refills it when empty, whereas `hasMonitors` goes by the `built` flag.
 */
#include "uia/graphics/Monitors.h"

#include "platform/desktop/Screens.h"

#include <utility>

namespace QV::UIA {

namespace {

bool built = false;

/// Never destroyed: a host may close its last instance after our statics have gone.
MonitorLayout& snapshot() {
    static auto* const layout = new MonitorLayout;
    return *layout;
}

} // namespace

const MonitorLayout& monitorLayout() {
    if (snapshot().monitors().empty()) refreshMonitors();
    return snapshot();
}

void refreshMonitors() {
    auto screens = PLATFORM::screens();
    if (screens.empty()) screens.push_back(PLATFORM::desktop());

    std::vector<Monitor> monitors;
    for (const auto& screen : screens)
        monitors.push_back({screen.bounds, screen.workArea, true});
    // Assigned in place, so a reference from `monitorLayout` shows the new layout, but references
    // to single monitors no longer hold.
    snapshot() = MonitorLayout(std::move(monitors));
}

bool hasMonitors() {
    if (!std::exchange(built, true)) refreshMonitors();
    return !snapshot().monitors().empty();
}

bool monitorsBuilt() {
    return built;
}

void forgetMonitors() {
    snapshot() = {};
    built = false;
}

} // namespace QV::UIA
