#include "support/VirtualDisplay.h"

#include <gmock/gmock.h>

#include <csignal>

namespace QV::TEST {
namespace {

TEST(ChildProcess, ReportsOutputAndExitCodeAndEndsWithItsOwner) {
    ChildProcess shell({"sh", "-c", "echo $GREETING; exit 3"}, {"GREETING=hello"});
    EXPECT_EQ(shell.wait(), 3);
    EXPECT_EQ(shell.output(), "hello\n");

    const int sleeper = ChildProcess({"sleep", "1000"}).id();
    EXPECT_NE(kill(sleeper, 0), 0);
}

TEST(VirtualDisplay, TakesRealInput) {
    const VirtualDisplay display(VirtualDisplay::WindowManager::Openbox);
    EXPECT_THAT(display.xdotool({"mousemove", "12", "34", "getmouselocation"}), testing::StartsWith("x:12 y:34"));
}

} // namespace
} // namespace QV::TEST
