/*
 * Drives a small gain plug-in through a host instance and checks what its effect sees and does.
 * The fixture clears the global `scene` and installs a product whose factory builds the component,
 * which in turn builds the audio part around the effect. Tests set `scene` to shape the next
 * instance, call open() and then process(), and read back what the effect recorded there. Settings
 * that the component's constructor reads must therefore be in place before open().
 */
#include "ab/instrument/InterfaceBase.h"
#include "dsp/effect/EffectBase.h"
#include "fxf/app/AppModule.h"
#include "fxf/app/Entry.h"
#include "fxf/comp/Component.h"
#include "fxf/comp/ComponentAudio.h"
#include "host/Instance.h"
#include "platform/desktop/thread/UiThread.h"
#include "uia/app/ApplicationHeadless.h"

#include <QCoreApplication>
#include <gmock/gmock.h>

#include <numeric>

namespace QV::TEST {
namespace {

using namespace FXF;
using testing::Each;
using testing::ElementsAre;

// Negative, so it cannot be taken for the length of a sub-block.
constexpr int tick = -1;

/// What the next instance is like, and what its effect has seen.
struct Scene {
    // Read by the component's constructor and again by processCore, so it must be set before
    // open() and left alone while that instance runs.
    bool sideChain = false;
    bool failsToBeMade = false;
    // Set when an instance creates its audio part; not owned, and replaced by the next instance
    // made.
    AB::InterfaceBase* interface = nullptr;
    // Runs inside GainAudio::activate. A test that sets it after open() has it run within its next
    // process(), early enough to add events to that block.
    std::function<void()> atBlockStart = [] {};
    std::vector<int> calls; ///< the length of each sub-block, or `tick`
    // The input channels at frame 0 of the latest sub-block: two, or four with a side chain.
    std::vector<float> firstFrame;
    float sampleRate = 0;
    int resets = 0;
    DSP::TimeInfo time;
} scene;

/// Applies a gain, and doubles the right side to tell it from the left.
class Gain : public DSP::EffectBase {
public:
    void setParameter(int, float value) { gain_ = value; }
    float getParameter(int) const { return gain_; }
    void controlTick() { scene.calls.push_back(tick); }
    void reset() override { ++scene.resets; }
    int getTimeInfoFlags() const override { return timeInfoFlag; }
    // A null pointer resets the record, so a test cannot mistake an earlier block's transport for
    // the current one.
    void setTimeInfo(const DSP::TimeInfo* time) override { scene.time = time ? *time : DSP::TimeInfo{}; }

    void processCore(const float* const* inputs, float* const* outputs, int frames) {
        scene.calls.push_back(frames);
        scene.firstFrame.clear();
        for (int channel = 0; channel < (scene.sideChain ? 4 : 2); ++channel)
            scene.firstFrame.push_back(inputs[channel][0]);
        for (int frame = 0; frame < frames; ++frame) {
            outputs[0][frame] = inputs[0][frame] * gain_;
            outputs[1][frame] = inputs[1][frame] * gain_ * 2;
        }
    }

private:
    bool onInit() override { return true; }
    void onRelease() override {}
    void onPrepare(float sampleRate, int, int) override { scene.sampleRate = sampleRate; }
    void onActivate(bool) override {}
    void onDeactivate(bool) override {}

    float gain_ = 0;
};

class GainAudio final : public COMP::ComponentAudio<Gain> {
public:
    GainAudio(COMP::Component& component, AB::InterfaceBase& host) : ComponentAudio(component, host, 1) {}

    // The base goes first, so that the hook runs with the activation already done.
    void activate(bool fade) override {
        ComponentAudio::activate(fade);
        scene.atBlockStart();
    }

private:
    // The adaptor is bound to index 0 and is the one parameter added, which is why
    // Gain::setParameter can ignore its index.
    void createParameters() override { addParameter({.identifier = "G", .name = "Gain"}, gain_); }

    COMP::EffectValueChangeAdaptorIdx<Gain, 0> gain_;
};

class GainComponent final : public COMP::Component {
public:
    // Runs inside the product's factory, so the exception leaves through the creation of the
    // instance, as the module tests need.
    GainComponent() {
        if (scene.failsToBeMade) throw std::runtime_error("No component today");
        setSideChain(scene.sideChain);
    }
    const std::string& productName() const override { return APP::product().name; }

private:
    std::unique_ptr<COMP::IComponentAudio> createAudio(AB::InterfaceBase& host) override {
        scene.interface = &host;
        return std::make_unique<GainAudio>(*this, host);
    }
};

class AudioClass : public testing::Test {
protected:
    AudioClass() {
        // The scene is global and would otherwise carry settings, records and hooks from one test
        // into the next.
        scene = {};
        APP::Product product;
        product.name = "Gain";
        product.productId = "1";
        product.numParameters = 1;
        // Captures nothing: the component looks at the scene when it is made, so a test may still
        // change the scene after the fixture is built.
        product.createComponent = [] { return std::make_unique<GainComponent>(); };
        APP::AppModule::install(product);
    }

    // Replaces any instance that is already open. The gain is set to 1 because the effect's own
    // starting value of 0 would silence everything.
    void open(int inputs = 2, int outputs = 2, HOST::HostSettings settings = {}) {
        // emplace destroys the old instance before it makes the new one, and leaves `host` empty
        // if the making throws.
        host.emplace([=](auto callback) { return APP::createPlugInInstance(callback, 1, inputs, outputs); }, settings);
        host->setParameter(0, 1);
        host->resume();
    }

    /// Input channel n holds n + 1 throughout. Works in place, and answers the outputs.
    std::vector<std::vector<float>> process(std::size_t frames) {
        const auto& record = host->record();
        // Inputs and outputs share the buffers, so there must be one for each channel of the
        // larger side.
        std::vector<std::vector<float>> buffers(std::max(record.inputCount, record.outputCount));
        std::vector<float*> channels;
        for (auto& buffer : buffers) {
            // Holds at least one frame, so that a block of 0 frames still gets usable pointers.
            // The channel count before the push is the index, so the first buffer holds 1 and the
            // second 2.
            buffer.assign(std::max<std::size_t>(frames, 1), static_cast<float>(channels.size() + 1));
            channels.push_back(buffer.data());
        }
        scene.calls.clear();
        host->process(channels, channels, frames);
        // Drops the buffers that served as inputs alone: with 2 inputs and 1 output, one is left.
        buffers.resize(record.outputCount);
        return buffers;
    }

    std::optional<HOST::Instance> host;
};

// The count towards a tick outlives a block: 300 frames are 128 + 128 + 44, so the next tick is
// due after another 84, which leaves 16 of the 100.
TEST_F(AudioClass, TicksOnceEvery128FramesAcrossBlocks) {
    open();
    host->time().flags = 0;
    process(300);
    EXPECT_THAT(scene.calls, ElementsAre(128, tick, 128, tick, 44));
    process(100);
    EXPECT_THAT(scene.calls, ElementsAre(84, tick, 16));
}

TEST_F(AudioClass, HandsTheHostsWholeTransportToTheEffect) {
    using HostTime = PLATFORM::VST2::TimeInfo;
    open();
    // The right side is evaluated before the assignment, so the flags already set are kept and
    // three are added to them.
    host->time() = {.sampleRate = 48000,
                    .position = 6.5,
                    .tempo = 90,
                    .barStart = 6,
                    .loopStart = 3,
                    .loopEnd = 9,
                    .numerator = 6,
                    .denominator = 8,
                    .flags = host->time().flags | HostTime::barStartValid | HostTime::loopValid | HostTime::loopActive};
    process(1);

    const DSP::TimeInfo& time = scene.time;
    EXPECT_EQ(time.flags, 0x3006u);
    EXPECT_THAT((std::array{time.songPosition, time.barStart, time.loopStart, time.loopEnd}),
                ElementsAre(6.5, 6, 3, 9));
    EXPECT_EQ(std::tie(time.tempo, time.numerator, time.denominator), std::tuple(90.0f, 6, 8));
}

TEST_F(AudioClass, AppliesChangesAtTheirFramesAndInTheirOrder) {
    open();
    // Both changes fall on frame 50, and the later one must win. They split the block once, into
    // 50 and 78 frames, with no empty sub-block between them.
    scene.atBlockStart = [] {
        scene.interface->events().addEvent({50, AB::ParameterChange{0, 0.25f}});
        scene.interface->events().addEvent({50, AB::ParameterChange{0, 0.5f}});
    };
    const auto left = process(128)[0];
    EXPECT_THAT(scene.calls, ElementsAre(50, 78, tick));
    EXPECT_EQ(left[49], 1);
    EXPECT_EQ(left[50], 0.5f);
}

TEST_F(AudioClass, StaysInsideTheBlockAndKeepsItsChangesWhateverTheMidiDeltas) {
    open();
    // One delta lies beyond the 16 frames of the block and one before its start, and they are
    // handed over out of order.
    const PLATFORM::VST2::MidiEvent late{.deltaFrames = 100, .bytes = {0x90}},
        early{.deltaFrames = -9, .bytes = {0x90}};
    PLATFORM::VST2::EventArrayOf<2> events{{2}, {&late, &early}};
    for (const float gain : {0.5f, 0.25f}) {
        host->setParameter(0, gain);
        host->dispatch(HOST::Opcode::ProcessEvents, 0, 0, &events);
        EXPECT_THAT(process(16)[0], Each(gain));
        // Two blocks of 16 frames stay short of the first tick at 128, so no `tick` distorts the
        // sum. It must be exactly the block, with nothing skipped or processed twice.
        EXPECT_EQ(std::reduce(scene.calls.begin(), scene.calls.end()), 16);
    }

    host->setParameter(0, 0.75f);
    // A block without frames must not lose the change that waits for it.
    process(0);
    EXPECT_EQ(host->parameter(0), 0.75f);
}

// The right side is doubled, so mono gives 1 and 2. With one output, 1 shows that the left was
// taken, as the right would be 2 * 2 = 4. With four, the last two must be cleared, since the
// shared buffers arrive holding 3 and 4.
TEST_F(AudioClass, FeedsBothSidesFromAMonoInputAndGivesAMonoOutputTheLeft) {
    open(1, 2);
    EXPECT_THAT(process(8), ElementsAre(Each(1), Each(2)));
    open(2, 1);
    EXPECT_THAT(process(8), ElementsAre(Each(1)));
    open(4, 4);
    EXPECT_THAT(process(8), ElementsAre(Each(1), Each(4), Each(0), Each(0)));
}

TEST_F(AudioClass, TakesTheSideChainFromASecondBusOrElseFromTheMainInput) {
    // Channels 1 and 2 are the main input, and the next two the side chain. A mono second bus, or
    // one with its right side switched off, feeds both sides from its left; with the left switched
    // off, that side is silent. Without a second bus, or in the host named in the last case, the
    // main input stands in.
    const struct {
        int inputs;
        const char* host;
        std::uint32_t switchedOff;
        std::vector<float> channels;
    } cases[] = {
        {4, "", 0, {1, 2, 3, 4}},    {3, "", 0, {1, 2, 3, 3}},    {2, "", 0, {1, 2, 1, 2}},
        {4, "", 0b10, {1, 2, 3, 3}}, {4, "", 0b01, {1, 2, 0, 4}}, {4, "WaveLab", 0, {1, 2, 1, 2}},
    };
    scene.sideChain = true;
    for (const auto& each : cases) {
        open(each.inputs, 2, {.product = each.host});
        scene.interface->instrument()->inputBlocks().blocks.back()->setChannelMask(each.switchedOff);
        process(8);
        EXPECT_EQ(scene.firstFrame, each.channels) << each.inputs << each.host << each.switchedOff;
    }
}

TEST_F(AudioClass, StartsAfreshAfterAStopAndPreparesForANewRate) {
    open();
    process(8);
    // The first block may have reset the effect; from here on, resets between running blocks would
    // show.
    scene.resets = 0;
    process(8);
    EXPECT_EQ(scene.resets, 0);

    host->suspend();
    // The right side is 2 * gain 1 * 2 = 4, so the gain has survived the stop, while the effect
    // was reset once.
    EXPECT_THAT(process(8)[1], Each(4));
    EXPECT_EQ(scene.resets, 1);

    host->dispatch(HOST::Opcode::SetSampleRate, 0, 0, nullptr, 96000);
    // The effect has been prepared by the time the dispatch returns, without another block.
    EXPECT_EQ(scene.sampleRate, 96000);
}

TEST_F(AudioClass, KeepsTheModuleRunningForAsLongAsOneInstanceLives) {
    const auto running = [] { return UIA::AppModule::instance()->application() != nullptr; };
    scene.failsToBeMade = true;
    // A component that fails to be made must not leave the module running behind it.
    EXPECT_THROW(open(), std::runtime_error);
    EXPECT_FALSE(running());

    scene.failsToBeMade = false;
    open();
    {
        const HOST::Instance second([](auto callback) { return APP::createPlugInInstance(callback, 1, 2, 2); });
        EXPECT_EQ(AB::IInstrument::instanceCount(), 2u);
    }
    // The second instance is gone at the end of its scope, but the first still holds the module.
    EXPECT_TRUE(running());
    EXPECT_EQ(QCoreApplication::applicationName(), "Gain");

    host.reset();
    EXPECT_FALSE(running());
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(AB::IInstrument::instanceCount(), 0u);
}

TEST_F(AudioClass, CanBeMadeAfterAStartUpThatFailed) {
    // With an application in the way, the start-up fails at its last step.
    PLATFORM::callOnUiThread(
        [] { UIA::AppModule::instance()->setApplication(std::make_unique<UIA::ApplicationHeadless>()); });
    EXPECT_THROW(open(), std::runtime_error);
    // The failed start must undo its earlier steps, and the application in the way must go too, or
    // the open() below would fail again.
    EXPECT_FALSE(UIA::isInitialized());
    EXPECT_EQ(QCoreApplication::instance(), nullptr);

    open();
    EXPECT_THAT(process(8)[0], Each(1));
}

} // namespace
} // namespace QV::TEST
