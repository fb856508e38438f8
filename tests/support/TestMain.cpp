#include "support/PrivateHome.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>
#include <unistd.h>

namespace {

/// Never destroyed by itself: a forked child that exits must not take it away while its parent still works there.
QV::TEST::TemporaryFolder* ownTemporaryFolder = nullptr;
pid_t owner = 0;

/// Gives this process a TMPDIR of its own. What is left there when the process exits fails it: the check runs after
/// the statics that the tests make later are gone. Some programs are linked so that `std::atexit` does nothing.
void watchOwnTemporaryFolder() {
    ownTemporaryFolder = new QV::TEST::TemporaryFolder;
    owner = getpid();
    setenv("TMPDIR", ownTemporaryFolder->path().c_str(), 1);
    on_exit(
        [](int /*status*/, void*) {
            if (getpid() != owner) return;
            bool found = false;
            for (const auto& entry : std::filesystem::directory_iterator(ownTemporaryFolder->path())) {
                std::fprintf(stderr, "Left behind in TMPDIR: %s\n", entry.path().filename().c_str());
                found = true;
            }
            delete ownTemporaryFolder;
            if (found) std::_Exit(EXIT_FAILURE);
        },
        nullptr);
}

/// The child of a death test runs this program again, and mostly ends without returning from `main`.
bool isDeathTestChild(int argc, char** argv) {
    return std::ranges::any_of(std::span(argv, static_cast<std::size_t>(argc)), [](std::string_view argument) {
        return argument.starts_with("--gtest_internal_run_death_test");
    });
}

} // namespace

int main(int argc, char** argv) {
    if (isDeathTestChild(argc, argv)) {
        // What it leaves goes with its parent's home.
        setenv("TMPDIR", QV::TEST::homeFolder().c_str(), 1);
    } else {
        watchOwnTemporaryFolder();
    }
    const QV::TEST::PrivateHome home;
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
