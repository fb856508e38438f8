#pragma once

#include "ab/instrument/IInstrument.h"
#include "dsp/effect/TimeInfoBroadcaster.h"
#include "fxf/app/PresetHost.h"
#include "fxf/comp/Component.h"
#include "uia/events/EventTarget.h"

#include <array>
#include <atomic>

namespace QV::UIA {
struct TimerEntry;
}

namespace QV::FXF::ROBOT {
class FXFRobot;
}

namespace QV::FXF::APP {

/// The framework's instrument. Whatever blocks the host sends, its component works in control blocks of 128 frames.
/// Made, opened and closed on the UI thread, where programs and state are handled too.
class AudioClass final : public AB::IInstrument, private UIA::EventTarget {
public:
    static constexpr std::uint32_t controlBlockSize = 128;

    AudioClass(AB::InterfaceBase& owner, std::unique_ptr<COMP::Component> component, std::int32_t numParameters);
    ~AudioClass() override;

    COMP::Component& component() const { return *component_; }
    PresetHost& presetHost() { return presetHost_; }

    bool open() override;
    void close() override;
    void activate() override {}
    void process() override;
    void setSampleRate(std::uint32_t rate) override;
    void suspend() override { component_->deactivate(false); }
    void startProcess() override { component_->activate(false); }
    void stopProcess() override { component_->deactivate(false); }
    std::int32_t getLatency() override { return component_->latency(); }

    std::string getParameterName(std::int32_t index, std::int32_t maxLength) override;
    void getParameterInfo(std::int32_t index, AB::ParameterInfo& info) override;
    float getParameter(std::int32_t index) override;
    void setParameter(std::int32_t index, float value, AB::ParameterSource source) override;
    std::optional<std::string> getParameterDisplay(std::int32_t index, float value) override;
    /// Reads the texts that the parameter shows, numbers in its own units, and a number alone as a value from 0 to 1.
    std::optional<float> parameterValueFromText(std::int32_t index, std::string_view text) override;

    std::int32_t getProgram() override;
    void setProgram(std::int32_t index) override;
    std::string getProgramName(std::int32_t index) override;

    bool saveState(GP::Stream& stream, bool isPreset) override;
    bool loadState(GP::Stream& stream, bool isPreset) override;

    AB::HostStateResult loadHostState(GP::Stream& stream) override;
    bool savePresetMetadata(GP::Stream& stream) override;
    bool loadPresetMetadata(GP::Stream& stream) override;

private:
    /// Left and right of the main signal, then of the side chain.
    static constexpr std::size_t mainChannels = 2;
    static constexpr std::size_t maxChannels = 4;

    /// An empty one is silence.
    using Sources = std::array<std::span<const float>, maxChannels>;

    bool onEvent(UIA::EventId id, void* payload, UIA::EventExtra extra) override;
    void startRobotServer();

    /// Tells the usage data of a new rate or block size. That takes a lock, so the audio thread only notes them.
    void reportAudioFormat();

    void dispatchTimeInfo();
    Sources chooseSources(const AB::AudioBlock& input);
    void applyEventsDueAt(std::uint32_t frame);
    void processSubBlock(const Sources& sources, AB::AudioBlock& output, std::uint32_t start, std::uint32_t frames);

    COMP::ParameterBase* hostParameter(std::int32_t index) const;
    DB::PresetManager* presets() const { return presetHost_.presetManager(); }
    void loadFirstPresetOnce();

    const std::unique_ptr<COMP::Component> component_;
    PresetHost presetHost_;
    alignas(32) std::array<std::array<float, controlBlockSize>, maxChannels> scratch_{};
    DSP::TimeInfoBroadcaster timeInfo_;
    std::uint32_t controlBlockFill_ = 0;
    std::atomic<std::uint32_t> sampleRate_ = 0;
    std::atomic<std::uint32_t> bufferSize_ = 0;
    std::uint32_t reportedSampleRate_ = 0;
    std::uint32_t reportedBufferSize_ = 0;
    bool firstPresetLoaded_ = false;
    bool hostIsWaveLab_ = false;
    const UIA::TimerEntry* timer_ = nullptr;
    std::unique_ptr<ROBOT::FXFRobot> robot_;
};

} // namespace QV::FXF::APP
