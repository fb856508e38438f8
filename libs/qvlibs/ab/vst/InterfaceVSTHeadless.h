#pragma once

#include "ab/vst/HostCallbackQueue.h"
#include "ab/vst/ProgramNames.h"
#include "ab/vst/RequestRouter.h"
#include "ab/vst/StateCopies.h"
#include "ab/vst/VendorTags.h"
#include "ab/vst/ZPXAwareInterface.h"
#include "platform/vst2/Effect.h"
#include "uia/events/EventTarget.h"

namespace QV::UIA {
struct TimerEntry;
}

namespace QV::AB {

struct VSTInstanceParams {
    PLATFORM::VST2::HostCallback audioMaster = nullptr;
    std::int32_t uniqueId = 0;
    std::int32_t numPrograms = 0;
    std::int32_t numParams = 0;
    std::int32_t numInputs = 0;
    std::int32_t numOutputs = 0;
};

/// An instrument as a VST 2 plug-in without an editor. Made, opened and closed on the UI thread; `RequestRouter` says
/// where the host's requests are carried out.
///
/// The host is called back only on a thread that it is calling on, and never from inside another callback of this
/// instance (see `HostCallbackQueue`). What waits, a display update among it, goes out at the start and the end of the
/// host's next call from a thread that is not processing audio, outside every lock. A program change that the audio
/// thread asks for is carried out at the next timer tick.
class InterfaceVSTHeadless : public PLATFORM::VST2::Effect, public ZPXAwareInterface, private UIA::EventTarget {
public:
    /// Throws `std::invalid_argument` for a channel count that no host can mean.
    explicit InterfaceVSTHeadless(const VSTInstanceParams& params);
    ~InterfaceVSTHeadless() override;

    bool open() override;
    void close() override;
    bool isActive() const override { return resumed_ && InterfaceBase::isActive(); }

    void sendMidiEvent(std::int32_t offset, const MidiMessage& message) override;
    void beginEdit(std::int32_t index, ParameterSource source) override;
    void parameterChanged(std::int32_t index, float value, ParameterSource source) override;
    void endEdit(std::int32_t index, ParameterSource source) override;
    void programChanged() override;
    void latencyChanged() override;
    bool sendHostBlob(std::uint64_t first, std::uint64_t second) override;

    /// Positive when the host has the capability.
    std::int32_t canHostDo(const char* capability);

protected:
    using Request = PLATFORM::VST2::Request;

    /// Chooses the thread for a request and hands it to `handleRequest` there.
    std::intptr_t dispatcher(const Request& request) final;
    virtual std::intptr_t handleRequest(const Request& request);

    bool canReachHost() const final { return hostHasRecord_; }

    /// Makes a callback through the queue, unless the host does not know this instance yet.
    template <typename Callback>
    bool tellHost(Callback callback, HostCallbackQueue::About about = HostCallbackQueue::About::Other,
                  std::int32_t parameter = 0) {
        return hostHasRecord_ && callbacks_.send(std::move(callback), about, parameter);
    }

    /// For when the host may be unable to take a callback. Lasts until it makes another request.
    void stopTellingHost() { hostHasRecord_ = false; }

    /// Whether the host has an editor of this instance open. Set on the UI thread, read on any.
    void setEditorOpen(bool open) { editorOpen_ = open; }

    std::string getEffectName() override;
    PLATFORM::VST2::CanDo canDo(std::string_view capability) override;
    std::intptr_t vendorSpecific(std::int32_t index, std::intptr_t value, void* data) override;

private:
    static constexpr std::int32_t noProgram = -1;

    std::intptr_t answerOn(RequestRouter::Route route, const Request& request);
    std::intptr_t answerWithoutWaits(const Request& request);
    std::intptr_t handleOnUiThread(const Request& request);

    /// Catches up with what other threads have asked for, then carries out the request if there is one.
    std::intptr_t changeState(const std::optional<Request>& request);
    void applyPendingProgram();
    void rememberProgramNames();
    void rememberCurrentProgram();

    /// At the start and the end of a host's call, on its thread.
    void sendWaitingCallbacks();
    bool onEvent(UIA::EventId id, void* payload, UIA::EventExtra extra) override;
    void onFailure(PLATFORM::VST2::Opcode opcode, const char* what) noexcept override;

    void suspend() override;
    void resume() override;
    void startProcess() override;
    void stopProcess() override;
    void setHostSampleRate(float rate) override;
    void setBlockSize(std::uint32_t frames) override;
    void processEvents(const PLATFORM::VST2::EventArray& events) override;
    void processReplacing(float** inputs, float** outputs, std::uint32_t frames) override;
    bool isHostOffline() override;
    TransportInfo getHostTime() override;
    void collectHostEvents() override;
    void publishLatency();

    void setParameter(std::int32_t index, float value) override;
    float getParameter(std::int32_t index) override;
    std::string getParameterName(std::int32_t index) override;
    std::string getParameterLabel(std::int32_t index) override;
    std::string getParameterDisplay(std::int32_t index) override;
    bool string2parameter(std::int32_t index, std::string_view text) override;
    bool getParameterProperties(std::int32_t index, PLATFORM::VST2::ParameterProperties& properties) override;
    ParameterInfo parameterInfo(std::int32_t index, std::int32_t nameLength);
    ParameterSource sourceOfHostWrite() const;

    std::int32_t getProgram() override;
    void setProgram(std::int32_t index) override;
    std::string getProgramName() override;
    void setProgramName(std::string_view name) override;
    std::optional<std::string> getProgramNameIndexed(std::int32_t index) override;
    std::span<const std::uint8_t> getChunk(bool isPreset) override;
    std::size_t setChunk(std::span<const std::uint8_t> chunk, bool isPreset) override;

    bool getInputProperties(std::int32_t pin, PLATFORM::VST2::PinProperties& properties) override;
    bool getOutputProperties(std::int32_t pin, PLATFORM::VST2::PinProperties& properties) override;
    std::string getProductString() override;
    std::string getVendorString() override;
    std::int32_t getVendorVersion() override;
    PLATFORM::VST2::Category getPlugCategory() override;

    std::atomic<bool> hostHasRecord_ = false;
    std::atomic<bool> resumed_ = false;
    std::atomic<bool> editorOpen_ = false;
    std::atomic<std::uint32_t> maxBlockSize_ = 0;
    std::atomic<const PLATFORM::VST2::EventArray*> blockEvents_ = nullptr;

    RequestRouter router_{host()};
    std::atomic<std::int32_t> currentProgram_ = 0; ///< as last seen on the UI thread
    std::atomic<std::int32_t> pendingProgram_ = noProgram;
    ProgramNames programNames_;

    // UI thread.
    HostCallbackQueue callbacks_;
    StateCopies chunkCopies_;
    const UIA::TimerEntry* timer_ = nullptr;
};

} // namespace QV::AB
