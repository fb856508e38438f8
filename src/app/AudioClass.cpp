/*
 * Carries the instrument through its life: open initializes the component and starts a timer and,
 * by switch, a robot server; close removes the timer and sends the last audio figures. Rate and
 * block size are noted in atomics, and each timer event compares them with those last reported, so
 * a change is passed on once.
 */
#include "fxf/app/AudioClass.h"

#include "ab/instrument/InterfaceBase.h"
#include "dsp/effect/EffectBase.h"
#include "fxf/app/Product.h"
#include "fxf/app/Settings.h"
#include "fxf/robot/FXFRobot.h"
#include "fxf/tracking/UsageDataTracking.h"
#include "uia/events/EventTimerManager.h"

#include <utility>

namespace QV::FXF::APP {
namespace {

constexpr std::int32_t timerPeriodMs = 20;
constexpr std::chrono::milliseconds robotBudget{10};

} // namespace

// The base gets one parameter more when the owner wants a bypass, so 10 become 11. component_ must
// stay declared before presetHost_, whose initializer dereferences it.
AudioClass::AudioClass(AB::InterfaceBase& owner, std::unique_ptr<COMP::Component> component, std::int32_t numParameters)
    : IInstrument(owner, numParameters + (owner.wantsBypassParameter() ? 1 : 0)), component_(std::move(component)),
      presetHost_(owner, *component_) {
    owner.setEventMask(AB::EventMask::all);
}

AudioClass::~AudioClass() = default;

bool AudioClass::open() {
    // A failed init returns before the timer exists, so there is none to remove.
    if (!component_->init(*owner())) return false;

    const AB::HostInfo& host = owner()->hostInfo();
    hostIsWaveLab_ = host.hostId == AB::HostId::Other && host.product == "WaveLab";
    timer_ = UIA::EventTimerManager::addTimer(*this, timerPeriodMs, 0);
    timeInfo_.addListener(component_->audio()->dspObject());
    if (isSet(FeatureSwitch::TestServer) && presets()) startRobotServer();
    return true;
}

void AudioClass::startRobotServer() {
    try {
        robot_ = std::make_unique<ROBOT::FXFRobot>(*component_, *presets());
        robot_->setupKeywords(product().name, product().version);
        robot_->server().bindAndListen(ROBOT::FXFRobot::port);
    } catch (const std::exception&) {
        // Another instance has the port; this one plays without a server.
        robot_.reset();
    }
}

void AudioClass::close() {
    UIA::EventTimerManager::removeTimer(*this, std::exchange(timer_, nullptr));
    reportAudioFormat();
    IInstrument::close();
}

void AudioClass::setSampleRate(std::uint32_t rate) {
    const bool running = !component_->isInactive();
    // Only a running component is stopped and restarted; the new rate and the first preset both
    // reach it while it is inactive.
    if (running) component_->deactivate(false);
    component_->setSampleRate(static_cast<float>(rate), controlBlockSize);
    loadFirstPresetOnce();
    if (running) component_->activate(false);
    sampleRate_ = rate;
}

bool AudioClass::onEvent(UIA::EventId id, void* /*payload*/, UIA::EventExtra /*extra*/) {
    if (id != UIA::EventTimer) return false;
    if (presets() && owner()->canReachHost()) presets()->flushControllerAssignments();
    reportAudioFormat();
    if (robot_) robot_->server().work(robotBudget);
    return false;
}

void AudioClass::reportAudioFormat() {
    // The atomic is read once into a local, so the rate compared is the rate reported. After 44100
    // has been sent, another 44100 is skipped and 48000 goes out.
    if (const std::uint32_t rate = sampleRate_; rate != std::exchange(reportedSampleRate_, rate))
        usage_data_tracking::setSampleRate(rate);
    if (const std::uint32_t frames = bufferSize_; frames != std::exchange(reportedBufferSize_, frames))
        usage_data_tracking::setBufferSize(frames);
}

} // namespace QV::FXF::APP
