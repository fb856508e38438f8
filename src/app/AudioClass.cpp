#include "fxf/app/AudioClass.h"

#include "ab/instrument/InterfaceBase.h"
#include "dsp/effect/EffectBase.h"
#include "fxf/tracking/UsageDataTracking.h"
#include "uia/events/EventTimerManager.h"

#include <utility>

namespace QV::FXF::APP {
namespace {

constexpr std::int32_t timerPeriodMs = 20;

} // namespace

AudioClass::AudioClass(AB::InterfaceBase& owner, std::unique_ptr<COMP::Component> component, std::int32_t numParameters)
    : IInstrument(owner, numParameters + (owner.wantsBypassParameter() ? 1 : 0)), component_(std::move(component)),
      presetHost_(owner, *component_) {
    owner.setEventMask(AB::EventMask::all);
}

bool AudioClass::open() {
    if (!component_->init(*owner())) return false;

    const AB::HostInfo& host = owner()->hostInfo();
    hostIsWaveLab_ = host.hostId == AB::HostId::Other && host.product == "WaveLab";
    timer_ = UIA::EventTimerManager::addTimer(*this, timerPeriodMs, 0);
    timeInfo_.addListener(component_->audio()->dspObject());
    return true;
}

void AudioClass::close() {
    UIA::EventTimerManager::removeTimer(*this, std::exchange(timer_, nullptr));
    reportAudioFormat();
    IInstrument::close();
}

void AudioClass::setSampleRate(std::uint32_t rate) {
    const bool running = !component_->isInactive();
    if (running) component_->deactivate(false);
    component_->setSampleRate(static_cast<float>(rate), controlBlockSize);
    loadFirstPresetOnce();
    if (running) component_->activate(false);
    sampleRate_ = rate;
}

bool AudioClass::onEvent(UIA::EventId id, void* /*payload*/, UIA::EventExtra /*extra*/) {
    if (id != UIA::EventTimer) return false;
    if (presets()) presets()->flushControllerAssignments();
    reportAudioFormat();
    return false;
}

void AudioClass::reportAudioFormat() {
    if (const std::uint32_t rate = sampleRate_; rate != std::exchange(reportedSampleRate_, rate))
        usage_data_tracking::setSampleRate(rate);
    if (const std::uint32_t frames = bufferSize_; frames != std::exchange(reportedBufferSize_, frames))
        usage_data_tracking::setBufferSize(frames);
}

} // namespace QV::FXF::APP
