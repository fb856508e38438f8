#include "EditorRig.h"

#include <malloc.h>

namespace QV::TEST {
namespace {

using Hosting = EditorTest;

struct Holdings {
    std::ptrdiff_t heapBytes = static_cast<std::ptrdiff_t>(mallinfo2().uordblks + mallinfo2().hblkhd);
    std::ptrdiff_t descriptors = entriesOf("/proc/self/fd");
    std::ptrdiff_t threads = entriesOf("/proc/self/task");

    static std::ptrdiff_t entriesOf(const char* folder) {
        return std::distance(std::filesystem::directory_iterator(folder), {});
    }
};

TEST_F(Hosting, FiftyRoundsOfOpeningAndClosingLeaveNothingBehind) {
    // Without OpenGL: Mesa's software driver loses a megabyte whenever Qt probes a new window, which would hide ours.
    setenv("QT_QUICK_BACKEND", "software", 1);

    // An editor that stays open keeps the sprite sheets decoded, which spares each round most of its time.
    const EditorRig bystander(display);
    EditorRig rig(display, {.createsOnAnotherThread = true, .reenters = true});

    std::vector<Holdings> growth;
    for (int round = 0; round < 50; ++round) {
        const Holdings before;
        rig.close();
        rig.open();
        ASSERT_TRUE(rig.waitUntilDrawn());
        const Holdings after;
        growth.push_back({after.heapBytes - before.heapBytes, after.descriptors - before.descriptors,
                          after.threads - before.threads});
    }
    rig.click(Spots::stereoMode);
    rig.takeGesture("Stereo Mode");

    // Of the median round, as caches fill in the first ones and a sheet is being decoded meanwhile.
    const auto typical = [&](std::ptrdiff_t Holdings::*what) {
        std::ranges::sort(growth, {}, what);
        return growth[growth.size() / 2].*what;
    };
    EXPECT_LT(typical(&Holdings::heapBytes), 20'000);
    EXPECT_EQ(typical(&Holdings::descriptors), 0);
    EXPECT_EQ(typical(&Holdings::threads), 0);
}

} // namespace
} // namespace QV::TEST
