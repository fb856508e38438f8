#include "support/VirtualDisplay.h"

#include <cstdlib>
#include <stdexcept>

namespace QV::TEST {

VirtualDisplay::VirtualDisplay(WindowManager windowManager)
    : server_(
          {"Xvfb", "-displayfd", "1", "-screen", "0", "1920x1200x24", "-dpi", "96", "-nolisten", "tcp", "-noreset"}) {
    // The server picks a free display and prints its number once it accepts connections.
    if (!waitUntil([this] { return server_.output().ends_with('\n'); })) {
        throw std::runtime_error("Xvfb did not start: " + server_.errors());
    }
    name_ = ':' + std::to_string(std::stoi(server_.output()));
    setenv("DISPLAY", name_.c_str(), 1);

    if (windowManager == WindowManager::None) return;

    // The first key from xdotool's device makes the server tell every client that the keymap has changed. A window
    // manager answers by letting go of its shortcuts and taking them again one by one, and a key pressed in between
    // misses it. So that key goes before the window manager starts.
    xdotool({"key", "shift"});

    const TemporaryFolder folder;
    const auto ready = folder / "ready";
    windowManager_.emplace(std::vector<std::string>{"openbox", "--sm-disable", "--startup", "touch " + ready.string()},
                           std::vector<std::string>{"XDG_CONFIG_DIRS=/etc/xdg", "XDG_DATA_DIRS=/usr/share"});
    if (!waitUntil([&] { return std::filesystem::exists(ready); })) {
        throw std::runtime_error("openbox did not start: " + windowManager_->errors());
    }
}

VirtualDisplay::~VirtualDisplay() {
    unsetenv("DISPLAY");
}

std::string VirtualDisplay::xdotool(std::vector<std::string> arguments, const std::function<void()>& meanwhile) const {
    arguments.insert(arguments.begin(), "xdotool");
    ChildProcess tool(std::move(arguments), {"DISPLAY=" + name_});
    const auto finished = [&] {
        if (meanwhile) meanwhile();
        return !tool.running();
    };
    if (!waitUntil(finished) || tool.wait() != 0) throw std::runtime_error("xdotool failed: " + tool.errors());
    return tool.output();
}

} // namespace QV::TEST
