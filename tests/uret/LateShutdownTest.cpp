// Linked like the plug-in, whose statics are never destroyed: `std::atexit` does nothing here either. A process of its
// own, in which no reporter has started before: the host's exit handler is to come before the reporter's.

#include "uret/Reporting.h"

#include "uret/events/Json.h"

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

std::vector<std::string> eventNames(const Json& events) {
    std::vector<std::string> names;
    for (const Json& event : events.as_array())
        names.push_back(event.at("event").as_string());
    return names;
}

TEST(ProcessExit, KeepsTheEventsOfTheSessionInTheCacheAndWritesNothingThen) {
    // Not static, since statics are never destroyed here.
    const TemporaryFolder folder;
    // A host may close its plug-ins in an exit handler of its own, or not at all.
    for (const bool closesAtExit : {true, false}) {
        const auto cache = folder / (closesAtExit ? "closed at exit" : "never closed");
        const auto beforeExit = folder / "before exit";
        std::filesystem::remove(beforeExit);
        const auto exitDuringASession = [&] {
            if (closesAtExit) QV::PLATFORM::callAtExit([] { shutdown(); });
            setTransferSettings({.configurationUrl = ""});
            setCacheFile(cache, 1500);
            init("Product", {}, Flavour::Productive, false);
            track(Event("Played", true));
            std::filesystem::copy_file(cache, beforeExit);
            std::exit(0);
        };
        EXPECT_EXIT(exitDuringASession(), testing::ExitedWithCode(0), "^$");
        ASSERT_TRUE(std::filesystem::exists(cache));
        EXPECT_THAT(eventNames(readJsonFile(cache)), testing::ElementsAre("Application start", "Played"));
        EXPECT_EQ(readFile(cache), readFile(beforeExit)) << "the libraries that write it may be gone by then";
    }
}

} // namespace
} // namespace qv::uret
