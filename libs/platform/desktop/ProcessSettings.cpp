#include "platform/desktop/ProcessSettings.h"

#include <X11/Xlib.h>

#include <clocale>
#include <cstdlib>

namespace QV::PLATFORM {

namespace {

void writeVariable(const std::string& name, const std::optional<std::string>& value) {
    if (value) {
        setenv(name.c_str(), value->c_str(), 1);
    } else {
        unsetenv(name.c_str());
    }
}

/// Xlib tells its current handler only in exchange for a new one.
template <typename Handler>
std::function<void()> handlerRestorer(Handler (*exchange)(Handler)) {
    const Handler current = exchange(nullptr);
    exchange(current);
    return [exchange, current] { exchange(current); };
}

} // namespace

ProcessSettings::ProcessSettings()
    : restorers_{[locale = std::string(std::setlocale(LC_ALL, nullptr))] { std::setlocale(LC_ALL, locale.c_str()); },
                 handlerRestorer(XSetErrorHandler), handlerRestorer(XSetIOErrorHandler)} {}

ProcessSettings::~ProcessSettings() {
    for (; !restorers_.empty(); restorers_.pop_back())
        restorers_.back()();
}

void ProcessSettings::setVariable(const std::string& name, const std::optional<std::string>& value) {
    std::optional<std::string> previous;
    if (const char* text = std::getenv(name.c_str())) previous = text;
    restorers_.emplace_back([name, previous] { writeVariable(name, previous); });
    writeVariable(name, value);
}

} // namespace QV::PLATFORM
