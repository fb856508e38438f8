/*
 * Builds a home and the XDG folders below one temporary folder, points the environment at them and
 * removes the variables that lead to a display or a session. The variables are not put back, so
 * the object must outlive whatever uses these paths, and it should be made before other threads
 * read the environment.
 */
#include "support/PrivateHome.h"

#include <cstdlib>
#include <utility>

namespace QV::TEST {

PrivateHome::PrivateHome() {
    constexpr std::pair<const char*, const char*> folders[] = {
        {"HOME", "home"},
        {"XDG_CONFIG_HOME", "home/.config"},
        {"XDG_DATA_HOME", "home/.local/share"},
        {"XDG_CACHE_HOME", "home/.cache"},
        {"XDG_CONFIG_DIRS", "etc/xdg"},
        {"XDG_DATA_DIRS", "usr/share"},
        {"XDG_RUNTIME_DIR", "run"},
    };
    for (const auto& [variable, relative] : folders) {
        const auto folder = root_ / relative;
        std::filesystem::create_directories(folder);
        // Mode 0700, which the XDG rules demand of the runtime folder.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        setenv(variable, folder.c_str(), 1);
    }
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        unsetenv(variable);
    }
    // With no address at all, D-Bus would try to launch a bus for each virtual display.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "disabled:", 1);
}

std::filesystem::path homeFolder() {
    // HOME must be set, as it is once a PrivateHome has been made.
    return std::getenv("HOME");
}

} // namespace QV::TEST
