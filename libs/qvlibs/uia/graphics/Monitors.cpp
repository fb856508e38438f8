#include "uia/graphics/Monitors.h"

#include "platform/desktop/Screens.h"

#include <utility>

namespace QV::UIA {

namespace {

MonitorLayout snapshot;
bool built = false;

} // namespace

const MonitorLayout& monitorLayout() {
    if (snapshot.monitors().empty()) refreshMonitors();
    return snapshot;
}

void refreshMonitors() {
    auto screens = PLATFORM::screens();
    if (screens.empty()) screens.push_back(PLATFORM::desktop());

    std::vector<Monitor> monitors;
    for (const auto& screen : screens)
        monitors.push_back({screen.bounds, screen.workArea, true});
    snapshot = MonitorLayout(std::move(monitors));
}

bool hasMonitors() {
    if (!std::exchange(built, true)) refreshMonitors();
    return !snapshot.monitors().empty();
}

bool monitorsBuilt() {
    return built;
}

void forgetMonitors() {
    snapshot = {};
    built = false;
}

} // namespace QV::UIA
