#pragma once

#include <QtGlobal>

#include <string>
#include <vector>

namespace QV::TEST {

/// Collects the warnings that Qt and QML log on any thread while it lives, and still prints them. One at a time.
class QtWarnings {
public:
    QtWarnings();
    ~QtWarnings();
    QtWarnings(const QtWarnings&) = delete;
    QtWarnings& operator=(const QtWarnings&) = delete;

    /// Those logged since the previous call.
    std::vector<std::string> take();
};

} // namespace QV::TEST
