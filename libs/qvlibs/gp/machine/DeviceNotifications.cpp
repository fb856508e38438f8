#include "gp/machine/DeviceNotifications.h"

#include "gp/runtime/Module.h"

#include <algorithm>
#include <mutex>
#include <system_error>
#include <vector>

namespace QV::GP::DeviceNotifications {
namespace {

using PLATFORM::DeviceEvent;

struct State {
    std::recursive_mutex mutex;
    std::vector<DeviceNotificationListener*> listeners;
    std::optional<PLATFORM::DeviceMonitor> monitor; ///< Last, so that its thread ends before the rest goes.
};

State& state() {
    static State instance;
    return instance;
}

/// Says which plug-in the thread belongs to.
std::string threadName() {
    std::string code;
    for (const int shift : {24, 16, 8, 0}) {
        const auto character = static_cast<unsigned char>(moduleCode() >> shift);
        code += character < ' ' ? '?' : static_cast<char>(character);
    }
    return "QV-" + code + "-Devices";
}

} // namespace

bool ensureStarted() {
    try {
        if (!isStarted()) state().monitor.emplace(threadName(), dispatch);
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

bool isStarted() {
    return state().monitor.has_value();
}

void stop() {
    state().monitor.reset();
}

void addListener(DeviceNotificationListener& listener) {
    const std::scoped_lock lock(state().mutex);
    state().listeners.push_back(&listener);
}

void removeListener(DeviceNotificationListener& listener) {
    const std::scoped_lock lock(state().mutex);
    auto& listeners = state().listeners;
    if (const auto found = std::ranges::find(listeners, &listener); found != listeners.end()) listeners.erase(found);
}

void dispatch(const DeviceEvent& event) {
    const std::scoped_lock lock(state().mutex);
    const auto& listeners = state().listeners;
    // When a call changes who stands at a position, that position is handled again.
    for (std::size_t position = 0; position < listeners.size();) {
        DeviceNotificationListener* listener = listeners[position];
        const auto stillThere = [&] { return position < listeners.size() && listeners[position] == listener; };
        if (event.kind == DeviceEvent::Kind::Volume) {
            listener->onVolumeChange(event.removed, event.name);
        } else {
            listener->onDeviceChange(event.removed);
        }
        if (event.kind == DeviceEvent::Kind::Interface && stillThere())
            listener->onDeviceInterfaceChange(event.removed, event.name);
        if (stillThere()) ++position;
    }
}

} // namespace QV::GP::DeviceNotifications
