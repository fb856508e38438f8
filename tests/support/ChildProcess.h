#pragma once

#include "support/Files.h"
#include "support/WaitUntil.h"

#include <optional>
#include <string>
#include <vector>

namespace QV::TEST {

/// A program started by a test. It ends with this object at the latest, even when the test crashes.
class ChildProcess {
public:
    /// `command` is the program, looked up in PATH, and its arguments; `environment` adds "NAME=value" entries.
    explicit ChildProcess(std::vector<std::string> command, const std::vector<std::string>& environment = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    int id() const { return id_; }
    bool running();

    /// The exit code (128 + the signal for a killed program), or nothing while it is still running.
    std::optional<int> wait(std::chrono::milliseconds patience = defaultPatience);

    /// What it has written so far to standard output and to standard error.
    std::string output() const { return readFile(folder_ / "output"); }
    std::string errors() const { return readFile(folder_ / "errors"); }

private:
    TemporaryFolder folder_;
    int id_ = 0;
    std::optional<int> exitCode_;
};

} // namespace QV::TEST
