#pragma once

#include "support/ChildProcess.h"

#include <functional>

namespace QV::TEST {

/// A private X server that DISPLAY names while this object lives. Close every connection to it first: Qt and Xlib
/// end the process when their server goes away.
class VirtualDisplay {
public:
    enum class WindowManager { None, Openbox };

    explicit VirtualDisplay(WindowManager windowManager = WindowManager::None);
    ~VirtualDisplay();

    const std::string& name() const { return name_; }

    /// Sends real input through xdotool, for example {"mousemove", "10", "20", "click", "1"}, and answers its output.
    /// Calls `meanwhile` again and again until xdotool has finished.
    std::string xdotool(std::vector<std::string> arguments, const std::function<void()>& meanwhile = {}) const;

private:
    ChildProcess server_;
    std::string name_;
    std::optional<ChildProcess> windowManager_;
};

} // namespace QV::TEST
