#include "support/PrivateHome.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>

namespace {

/// A TMPDIR for this process alone. When it goes, whatever a test has left in it fails the program.
class OwnTemporaryFolder {
public:
    OwnTemporaryFolder() { setenv("TMPDIR", folder_.path().c_str(), 1); }

    ~OwnTemporaryFolder() {
        bool found = false;
        for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
            std::fprintf(stderr, "Left behind in TMPDIR: %s\n", entry.path().filename().c_str());
            found = true;
        }
        if (!found) return;
        std::error_code ignored;
        std::filesystem::remove_all(folder_.path(), ignored);
        std::_Exit(EXIT_FAILURE);
    }

    OwnTemporaryFolder(const OwnTemporaryFolder&) = delete;
    OwnTemporaryFolder& operator=(const OwnTemporaryFolder&) = delete;

private:
    QV::TEST::TemporaryFolder folder_;
};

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
        // Static, so that it is looked at only after the tests' own statics, which come later, are gone.
        static const OwnTemporaryFolder temporary;
    }
    const QV::TEST::PrivateHome home;
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
