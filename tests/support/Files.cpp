/*
 * Gives tests temporary folders, whole-file reading and writing, and a second process that is
 * frozen while it holds a file lock. Failures in setting any of these up are thrown as exceptions,
 * while the destructors clean up without throwing.
 */
#include "support/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace QV::TEST {

TemporaryFolder::TemporaryFolder() {
    // mkdtemp replaces the X's in this very string, so afterwards it holds the real path.
    std::string name = std::filesystem::temp_directory_path() / "vantrel-XXXXXX";
    if (!mkdtemp(name.data())) throw std::system_error(errno, std::generic_category(), name);
    path_ = name;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

StoppedLockHolder::StoppedLockHolder(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    // Only calls that are safe in the child of a process with threads.
    id_ = fork();
    if (id_ < 0) throw std::system_error(errno, std::generic_category(), "fork");
    if (id_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int descriptor = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // The lock lasts as long as the descriptor is open, and a stopped process keeps its
        // descriptors.
        if (descriptor >= 0 && flock(descriptor, LOCK_EX) == 0) raise(SIGSTOP);
        _exit(1);
    }
    int status = 0;
    // WUNTRACED lets waitpid return at the stop, which comes only after the lock is taken. A child
    // that fails to get it exits instead, and that throws here.
    if (waitpid(id_, &status, WUNTRACED) != id_ || !WIFSTOPPED(status))
        throw std::runtime_error("Could not lock " + file.string() + " in another process");
}

StoppedLockHolder::~StoppedLockHolder() {
    // SIGKILL ends even a stopped process; SIGTERM would stay pending until it was continued.
    kill(id_, SIGKILL);
    waitpid(id_, nullptr, 0);
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("Cannot read " + path.string());
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    // The flush brings out errors that the stream's destructor would swallow.
    if (!(file << bytes << std::flush)) throw std::runtime_error("Cannot write " + path.string());
}

} // namespace QV::TEST
