#pragma once

#include "ab/audio/AudioBlock.h"
#include "ab/instrument/ParameterInfo.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace QV::GP {
class Stream;
}

namespace QV::AB {

class InterfaceBase;

/// One bus of an instrument.
struct PinInfo {
    std::int32_t maxNameLength = 0; ///< set by the caller
    std::string name{};
    ChannelLayout layoutCode = ChannelLayout::None;

    bool operator==(const PinInfo&) const = default;
};

/// How saving or loading the state that the maker's hosts ask for went. The numbers go to the host.
enum class HostStateResult : std::int32_t { Done = 1, Failed = 2, NotSupported = 3, UnknownVersion = 6 };

/// Passed from the maker's hosts to the instrument unread.
using HostRecord = std::array<std::uint8_t, 16>;

/// A plug-in's core, whatever the host's format. Its interface calls `open`, asks for the pins, and calls
/// `setSampleRate` and `activate`; after that `process` runs on the audio thread while other threads call the rest.
/// `setSampleRate`, `suspend`, `startProcess` and `stopProcess` never overlap a `process`.
class IInstrument {
public:
    /// Stands for the current program in the program-name operations.
    static constexpr std::int32_t currentProgram = -1;

    IInstrument(InterfaceBase& owner, std::int32_t parameterCount);
    virtual ~IInstrument();
    IInstrument(const IInstrument&) = delete;
    IInstrument& operator=(const IInstrument&) = delete;

    /// The instruments alive in this process.
    static std::uint64_t instanceCount();

    /// Null once closed.
    InterfaceBase* owner() const { return owner_; }
    std::int32_t parameterCount() const { return parameterCount_; }

    /// One block per bus, at the internal rate. The interface fills them in before each `process`.
    AudioBlockList& inputBlocks() { return inputBlocks_; }
    AudioBlockList& outputBlocks() { return outputBlocks_; }

    virtual bool open() { return true; }
    virtual void close() { owner_ = nullptr; }
    virtual void activate() = 0;

    /// Reads the input blocks and the owner's events, and writes the output blocks.
    virtual void process() = 0;

    virtual bool supportsSampleRate(std::uint32_t /*rate*/) { return true; }
    virtual void setSampleRate(std::uint32_t /*internalRate*/) {}
    virtual void suspend() {}
    virtual void startProcess() {}
    virtual void stopProcess() {}
    virtual void setOffline(bool /*offline*/) {}

    /// In frames at the internal rate.
    virtual std::int32_t getLatency() { return 0; }

    virtual bool getInputPinInfo(std::int32_t pin, PinInfo& info);
    virtual bool getOutputPinInfo(std::int32_t pin, PinInfo& info);

    virtual std::int32_t getProgram() { return 0; }
    virtual void setProgram(std::int32_t /*index*/) {}
    virtual std::string getProgramName(std::int32_t /*index*/) { return "<empty>"; }
    virtual void setProgramName(std::int32_t /*index*/, std::string_view /*name*/) {}

    // Parameter values are normalised, and any thread may ask.
    virtual std::string getParameterName(std::int32_t index, std::int32_t maxLength);
    virtual void getParameterInfo(std::int32_t index, ParameterInfo& info);
    virtual float getParameter(std::int32_t /*index*/) { return 0; }
    virtual void setParameter(std::int32_t /*index*/, float /*value*/, ParameterSource /*source*/) {}
    virtual std::optional<std::string> getParameterDisplay(std::int32_t index, float value);
    virtual std::optional<float> parameterValueFromText(std::int32_t index, std::string_view text);
    virtual float normalizedToPlain(std::int32_t index, float value);
    virtual float plainToNormalized(std::int32_t index, float value);

    virtual bool saveState(GP::Stream&, bool /*isPreset*/) { return false; }

    /// The stream holds exactly the host's bytes.
    virtual bool loadState(GP::Stream&, bool /*isPreset*/) { return false; }

    // What only the maker's hosts ask for.
    virtual HostStateResult saveHostState(GP::Stream&) { return HostStateResult::NotSupported; }
    virtual HostStateResult loadHostState(GP::Stream&) { return HostStateResult::NotSupported; }
    virtual std::optional<std::uint64_t> getPresetMetadataSize() { return std::nullopt; }
    virtual bool savePresetMetadata(GP::Stream&) { return false; }
    virtual bool loadPresetMetadata(GP::Stream&) { return false; }
    virtual bool applyHostRecords34(std::span<const HostRecord>) { return false; }
    virtual bool applyHostRecords35(std::span<const HostRecord>) { return false; }

private:
    InterfaceBase* owner_;
    std::int32_t parameterCount_;
    AudioBlockList inputBlocks_;
    AudioBlockList outputBlocks_;
};

} // namespace QV::AB
