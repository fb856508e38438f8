#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace QV::PLATFORM {

/// The settings that belong to the host and that Qt's start-up changes or needs changed: the C locale, Xlib's error
/// handlers and environment variables. The destructor puts them all back.
class ProcessSettings {
public:
    ProcessSettings();
    ~ProcessSettings();
    ProcessSettings(const ProcessSettings&) = delete;
    ProcessSettings& operator=(const ProcessSettings&) = delete;

    /// No value removes the variable.
    void setVariable(const std::string& name, const std::optional<std::string>& value);

private:
    std::vector<std::function<void()>> restorers_;
};

} // namespace QV::PLATFORM
