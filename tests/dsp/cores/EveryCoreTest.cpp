/*
 * Puts eight effect cores through the same tests by way of CoreRig: blocks and single frames must
 * agree, a reset must silence the core, and wild settings must not make it blow up. `busyRig` sets
 * `seedCounter` to 1 before each construction, so that two rigs start alike and their outputs can
 * be compared exactly.
 */
#include "CoreRig.h"
#include "dsp/cores/ChorusFlangerTCSCF.h"
#include "dsp/cores/Diffuser.h"
#include "dsp/cores/FreqShifter.h"
#include "dsp/cores/Limiter.h"
#include "dsp/cores/MicroShifter.h"
#include "dsp/cores/ModulatedFilter.h"
#include "dsp/cores/PitchShifter.h"
#include "dsp/cores/StonedPhaser.h"
#include "dsp/tables/Seed.h"

#include <random>

namespace QV::TEST {
namespace {

using namespace DSP;

template <typename Core>
class EveryCore : public testing::Test {
protected:
    static constexpr auto paramCount = static_cast<std::uint32_t>(Core::Param::Count);

    /// Every knob at 0.4, where each effect is well audible.
    static CoreRig<Core> busyRig() {
        seedCounter = 1;
        CoreRig<Core> rig({});
        // The rig's constructor leaves the core active, so it is taken down and then brought up
        // again in the constructor's own order: parameters, reset, activation, tick.
        rig->deactivate();
        for (std::uint32_t id = 0; id < paramCount; ++id)
            rig->setParameter(id, 0.4f);
        rig->reset();
        rig->activate();
        rig->controlTick();
        return rig;
    }
};

using Cores = testing::Types<StonedPhaser, ModulatedFilter, ChorusFlangerTCSCF, FreqShifter, PitchShifter, MicroShifter,
                             Limiter, Diffuser>;
TYPED_TEST_SUITE(EveryCore, Cores, );

TYPED_TEST(EveryCore, BlocksInPlaceSoundLikeSingleFramesAndBadValuesChangeNothing) {
    constexpr int blockSize = CoreRig<TypeParam>::blockSize;
    StereoSignal signal{noise(50 * blockSize, 1), noise(50 * blockSize, 2)};
    const StereoSignal expected = this->busyRig().run(signal.left, signal.right);
    // A core that passed its input through unchanged would make the comparison below worthless.
    ASSERT_GT(largestDifference(expected.left, signal.left), 0.01);

    auto rig = this->busyRig();
    for (std::uint32_t id = 0; id < this->paramCount; ++id) {
        rig->setParameter(id, NAN);
        rig->setParameter(id, INFINITY);
    }
    // The first id past the end and the largest one there is: writes to them are ignored, and
    // reads give 0.
    for (const std::uint32_t id : {this->paramCount, 0xFFFFFFFFu}) {
        rig->setParameter(id, 1);
        EXPECT_EQ(rig->getParameter(id), 0);
    }
    for (std::size_t start = 0; start < signal.left.size(); start += blockSize) {
        // Input and output are the same arrays, so a core must not need an input sample after
        // writing over it. The tick after every 120 frames keeps the rhythm of `run`.
        const std::array channels{&signal.left[start], &signal.right[start]};
        rig->process(channels.data(), channels.data(), blockSize);
        rig->controlTick();
    }
    EXPECT_EQ(largestDifference(signal.left, expected.left), 0);
    EXPECT_EQ(largestDifference(signal.right, expected.right), 0);
}

TYPED_TEST(EveryCore, ResetLeavesNoSound) {
    auto rig = this->busyRig();
    rig.run(noise(12000, 1));
    rig->reset();
    const StereoSignal out = rig.run(Signal(12000));
    EXPECT_LT(peakOf(out.left) + peakOf(out.right), 1e-12);
}

TYPED_TEST(EveryCore, SurvivesWildAutomationAndChangesOfRate) {
    auto rig = this->busyRig();
    std::mt19937 random(1);
    std::uniform_real_distribution<float> values(-0.5f, 1.5f);
    const std::array tempos{120.0, 1e300, 1e-320, 0.0, -5.0, double{NAN}};
    for (const float sampleRate : {88000.0f, 22050.0f, 44100.0f}) {
        rig->prepare(sampleRate, rig.blockSize);
        for (unsigned change = 0; change < 400; ++change) {
            const auto id = static_cast<std::uint32_t>(random() % this->paramCount);
            rig->setParameter(id, values(random));
            rig->setTempo(tempos[random() % tempos.size()]);
            rig->setSongPosition(tempos[random() % tempos.size()], true);
            // Runs last 0 to 399 frames, so changes fall anywhere between the rig's ticks. A sum
            // that is NaN fails the limit too, as it compares false.
            const StereoSignal out = rig.run(noise(random() % 400, change, change % 8 == 0 ? 1 : 0.01f));
            ASSERT_LT(peakOf(out.left) + peakOf(out.right), 1000) << sampleRate << " Hz, change " << change;
        }
    }
}

} // namespace
} // namespace QV::TEST
