#include "plugin/InstalledPlugIn.h"
#include "support/ChildProcess.h"
#include "support/PrivateHome.h"

#include <gtest/gtest.h>

namespace QV::TEST {
namespace {

void runClient(const std::string& testCase) {
    ChildProcess client({"python3", CLIENT_FOLDER "/keywords.py", testCase});
    EXPECT_EQ(client.wait(), 0) << client.errors();
}

[[noreturn]] void exitWithWhetherAnInstanceListens() {
    const InstalledPlugIn instance;
    runClient("NobodyListens");
    std::_Exit(testing::Test::HasFailure());
}

// One test, because the port is fixed. The host makes no call while a client runs.
TEST(TestAutomation, TheFirstInstanceServesEveryKeywordOnceSwitchedOn) {
    // A process reads the switches only once, so it takes another to see them off.
    EXPECT_EXIT(exitWithWhetherAnInstanceListens(), testing::ExitedWithCode(false), "");

    writeFile(homeFolder() / ".config/Quorvel/registry.json",
              R"({"Software\\Quorvel\\Vantrel": {"7a3e9f1c5b08d2e6a4f7c1e93d5b08f2c6a4e917": 1}})");
    {
        const InstalledPlugIn first;
        const InstalledPlugIn second;
        runClient("Keywords");
        EXPECT_EQ(first.get("Mix"), 0.125f);
        EXPECT_EQ(second.get("Mix"), 0.5f);
    }
    runClient("NobodyListens");
}

} // namespace
} // namespace QV::TEST
