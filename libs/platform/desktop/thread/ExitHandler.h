#pragma once

#include <functional>

namespace QV::PLATFORM {

/// Something that must end before the exiting process takes Qt and the graphics driver apart under it, such as a
/// window that is being drawn. Only the module's own thread runs these: a Qt host looks after its windows itself.
/// Made and destroyed on the UI thread, where the handler runs too.
class ExitHandler {
public:
    explicit ExitHandler(std::function<void()> handler);
    ~ExitHandler();
    ExitHandler(const ExitHandler&) = delete;
    ExitHandler& operator=(const ExitHandler&) = delete;

    /// Runs each handler that has not run yet, the last made first: a window goes before what it was made with.
    static void runAll();

private:
    std::function<void()> handler_;
};

} // namespace QV::PLATFORM
