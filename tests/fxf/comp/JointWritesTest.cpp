#include "fxf/comp/parameters/JointWrites.h"

#include <gtest/gtest.h>

#include <string>

namespace QV::FXF::COMP {
namespace {

struct Target {
    char name;
};

TEST(JointWrites, AWriteThatComesWhileAnotherRunsWaitsItsTurnInOrder) {
    JointWrites<Target> writes;
    Target mode{'m'}, time{'t'};
    writes.add(mode);
    writes.add(time);

    // Writes that come from within a write are like those of another thread that finds the first one at work.
    std::string ran;
    const auto run = [&](Target& target, float value) {
        ran += target.name + std::to_string(static_cast<int>(value));
        if (value == 1) {
            writes.write(time, 2, [](Target&, float) { FAIL() << "runs the write of another"; });
            writes.write(mode, 3, [](Target&, float) {});
            writes.write(time, 4, [](Target&, float) {});
            ran += '|';
        }
    };
    writes.write(mode, 1, run);
    EXPECT_EQ(ran, "m1|m3t4") << "the second write to the time replaced the first";

    ran.clear();
    writes.write(time, 5, run);
    EXPECT_EQ(ran, "t5") << "and nothing is left over";
}

} // namespace
} // namespace QV::FXF::COMP
