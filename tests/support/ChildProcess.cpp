/*
 * Runs a program through `env` in a forked child whose output and errors go to two files in a
 * temporary folder, so no full pipe can block it. The exit status is collected once, by the first
 * call of running() that finds the child gone. wait() polls running(), and the destructor uses
 * both before it resorts to SIGKILL.
 */
#include "support/ChildProcess.h"

#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace QV::TEST {

namespace {

constexpr int signalExitBase = 128;
constexpr int cannotStartExitCode = 127;

} // namespace

ChildProcess::ChildProcess(std::vector<std::string> command, const std::vector<std::string>& environment) {
    command.insert(command.begin(), environment.begin(), environment.end());
    // `env` sets the entries and then becomes the program, so id_ is the program's own process:
    // {"ls", "-l"} with {"A=1"} runs as `env A=1 ls -l`.
    command.insert(command.begin(), "env");
    std::vector<char*> arguments;
    for (std::string& word : command) {
        arguments.push_back(word.data());
    }
    arguments.push_back(nullptr);

    const int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const int output = open((folder_ / "output").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    const int errors = open((folder_ / "errors").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);

    id_ = fork();
    if (id_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        dup2(input, STDIN_FILENO);
        dup2(output, STDOUT_FILENO);
        dup2(errors, STDERR_FILENO);
        execvp(arguments[0], arguments.data());
        _exit(cannotStartExitCode);
    }
    // Kept here because close() may overwrite errno.
    const int forkError = errno;
    for (const int descriptor : {input, output, errors}) {
        close(descriptor);
    }
    if (id_ < 0) throw std::system_error(forkError, std::generic_category(), "fork");
}

ChildProcess::~ChildProcess() {
    if (!running()) return;
    kill(id_, SIGTERM);
    if (wait(std::chrono::seconds(5))) return;
    kill(id_, SIGKILL);
    waitpid(id_, nullptr, 0);
}

bool ChildProcess::running() {
    int status = 0;
    if (!exitCode_ && waitpid(id_, &status, WNOHANG) == id_) {
        // A reaped id may be reused, so a stored code stops further waitpid calls. Death by
        // SIGTERM, signal 15, gives 128 + 15 = 143.
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : signalExitBase + WTERMSIG(status);
    }
    return !exitCode_;
}

std::optional<int> ChildProcess::wait(std::chrono::milliseconds patience) {
    return waitUntil([this] { return !running(); }, patience) ? exitCode_ : std::nullopt;
}

} // namespace QV::TEST
