#pragma once

#include <functional>
#include <memory>
#include <string>

class QString;

namespace QV::PLATFORM {
class GuiApplication;
}

namespace qv::qt {

/// Holds the process's Qt application, set up as a plug-in needs it. A host's own application is used as it is.
/// UI thread only; a program that makes the holder on its main thread makes that the UI thread.
class ApplicationHolder {
public:
    /// `startUp` runs once the application exists.
    explicit ApplicationHolder(const std::string& applicationName, const std::function<void()>& startUp = {});
    ~ApplicationHolder();

    /// Carries out pending deferred deletions and lets go of the application.
    void reset();

private:
    bool isOurs_ = false;
    std::unique_ptr<QV::PLATFORM::GuiApplication> application_;
};

/// Makes `deleteLater` work although no Qt event loop runs: deletions happen whenever the UI thread goes to sleep.
void installDeferredDeleteFlush();

/// The plug-in's own library, which an application of ours has as its file path. Empty when it is unknown.
QString moduleFilePath();

/// Whether there is a widget application on an X11 display. Without one, everything but the editor still works.
bool canShowWindows();

} // namespace qv::qt
