// Linked like the plug-in, whose statics are never destroyed: `std::atexit` does nothing here either. A process of its
// own, in which no reporter has started before: the host's exit handler is to come before the reporter's.

#include "uret/Reporting.h"

#include "platform/os/Process.h"
#include "support/Files.h"

#include <gmock/gmock.h>

/// As in the plug-in's module.
extern "C" int __wrap___cxa_atexit(void (*)(void*), void* /*object*/, void* /*library*/) {
    return 0;
}

namespace qv::uret {
namespace {

using namespace QV::TEST;

TEST(ProcessExit, LeavesTheCacheAloneForAShutdownThatComesAfterItWithoutATransfer) {
    // Not static, since statics are never destroyed here.
    const TemporaryFolder folder;
    const auto exitWithoutATransfer = [&] {
        QV::PLATFORM::callAtExit([] { shutdown(); });
        setTransferSettings({.configurationUrl = ""});
        setCacheFile(folder / "cache", 1500);
        init("Product", {}, Flavour::Productive, false);
        std::exit(0);
    };
    EXPECT_EXIT(exitWithoutATransfer(), testing::ExitedWithCode(0), "^$");
    EXPECT_FALSE(std::filesystem::exists(folder / "cache")) << "the libraries that write it may be gone by then";
}

} // namespace
} // namespace qv::uret
