#pragma once

#include "ab/audio/PolyphaseResampler.h"
#include "ab/clock/SyncedClock.h"
#include "ab/instrument/EventQueue.h"
#include "ab/instrument/HostInfo.h"
#include "ab/instrument/IInstrument.h"
#include "ab/instrument/VendorProperty.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace QV::AB {

/// The half of a host interface that no plug-in format shapes. It owns the instrument, carries audio and events to
/// it, and finds a sample rate that it can run at. A binding derives from it and talks to the host.
class InterfaceBase {
public:
    /// A rate that the instrument accepts, as a multiple of the rate that was offered.
    struct RateRatio {
        std::uint32_t internalRate = 0;
        std::uint32_t numerator = 1;
        std::uint32_t denominator = 1;

        bool operator==(const RateRatio&) const = default;
    };

    InterfaceBase(std::uint32_t numInputs, std::uint32_t numOutputs);
    virtual ~InterfaceBase();
    InterfaceBase(const InterfaceBase&) = delete;
    InterfaceBase& operator=(const InterfaceBase&) = delete;

    /// Before `open`.
    void setInstrument(std::unique_ptr<IInstrument> instrument) { instrument_ = std::move(instrument); }
    IInstrument* instrument() const { return instrument_.get(); }

    virtual bool open();

    /// Closes and deletes the instrument.
    virtual void close();
    virtual bool isActive() const { return ready_; }

    std::uint32_t numInputs() const { return inputs_.channelCount; }
    std::uint32_t numOutputs() const { return outputs_.channelCount; }

    // Fixed from `open` on.
    const std::vector<PinInfo>& inputPins() const { return inputs_.pins; }
    const std::vector<PinInfo>& outputPins() const { return outputs_.pins; }
    const HostInfo& hostInfo() const { return hostInfo_; }

    /// Whether the format wants a bypass parameter behind the instrument's own.
    virtual bool wantsBypassParameter() const { return false; }

    // The instrument's choices, made before it processes.
    void setEventMask(std::uint32_t mask) { eventMask_ = mask; }
    void setMidiPort(std::int32_t port) { midiPort_ = port; }
    void setClipOutputs(bool clip) { clipOutputs_ = clip; }

    /// The current block's events and time. Audio thread. Parameter changes that the instrument leaves unfetched
    /// reach its `setParameter` after the block.
    EventQueue& events() { return events_; }
    const Transport& clock() const { return clock_; }

    /// Waits for a running block. Without a rate that suits the instrument, the interface is silent from then on.
    /// A rate of 0 is ignored.
    void setSampleRate(std::uint32_t rate);
    std::optional<RateRatio> findRatio(std::uint32_t rate) const;
    std::uint32_t hostRate() const { return hostRate_; }
    std::uint32_t internalRate() const { return ratio_.internalRate; }
    bool resampling() const { return internalRate() != hostRate_; }

    /// How many frames the instrument will get for the host's next block. Audio thread.
    std::uint32_t internalFramesFor(std::uint32_t hostFrames) const;

    /// In frames at the host's rate.
    std::int32_t getLatencyWithResampler() const;

    /// Percent of real time spent processing, with a tenth added: smoothed, and of the last block. Any thread.
    float cpuLoad() const { return cpuLoad_; }
    float cpuLoadInstant() const { return cpuLoadInstant_; }

    // Notifications for the host, from any thread.
    virtual void sendMidiEvent(std::int32_t offset, const MidiMessage& message) = 0;
    virtual void beginEdit(std::int32_t index, ParameterSource source) = 0;
    virtual void parameterChanged(std::int32_t index, float value, ParameterSource source) = 0;
    virtual void endEdit(std::int32_t index, ParameterSource source) = 0;
    virtual void programChanged() = 0;
    virtual void latencyChanged() = 0;

    /// Asks the host to read names and values again. Any thread, the audio thread included, where it neither waits
    /// nor allocates: the request is only noted, and the binding takes it with `takeDisplayUpdate` where it may
    /// call its host. Requests that pile up meanwhile become one update.
    void updateDisplay() { displayUpdateWanted_ = true; }

    /// Display updates asked for while one of these lives wait for its end, so that a host that answers one by
    /// reading the state finds that whole. Any thread.
    class DisplayUpdateHold {
    public:
        explicit DisplayUpdateHold(InterfaceBase& owner) : owner_(owner) { ++owner_.displayUpdateHolds_; }
        ~DisplayUpdateHold() { --owner_.displayUpdateHolds_; }
        DisplayUpdateHold(const DisplayUpdateHold&) = delete;
        DisplayUpdateHold& operator=(const DisplayUpdateHold&) = delete;

    private:
        InterfaceBase& owner_;
    };

    // Messages that only the maker's hosts understand. UI thread.
    virtual bool hostSupportsVendorCallbacks() { return false; }
    virtual bool notifyHost(std::uint32_t /*code*/, std::span<const std::uint8_t> /*data*/) { return false; }
    virtual bool sendHostBlob(std::uint64_t /*first*/, std::uint64_t /*second*/) { return false; }

    // Stand for the first two of those, unless a binding tells them apart.
    virtual bool queryVendorCallbacks() { return hostSupportsVendorCallbacks(); }
    virtual bool sendHostNotification(std::uint32_t code, std::span<const std::uint8_t> data) {
        return notifyHost(code, data);
    }
    /// False until the host knows of this instance; what it is told before then is lost.
    virtual bool canReachHost() const { return true; }

    virtual std::optional<VendorPropertyInfo> getVendorPropertyInfo(VendorProperty id);
    virtual bool getVendorProperty(VendorProperty id, void* data);
    virtual bool setVendorProperty(VendorProperty id, void* data, std::uint64_t size);

protected:
    /// Tempo 120, 4/4 and stopped unless the host says otherwise. Audio thread.
    virtual TransportInfo getHostTime() = 0;
    virtual bool isHostOffline() = 0;

    /// Called before the first block that the host renders offline, and before the first that it does not.
    virtual void setOffline(bool offline) { instrument_->setOffline(offline); }

    // One empty block for each pin.
    virtual AudioBlockList buildInputBlocks() const;
    virtual AudioBlockList buildOutputBlocks() const;

    /// Lets the binding add the host's events for this block with `addHostMidi`.
    virtual void collectHostEvents() {}
    void addHostMidi(std::int32_t hostOffset, MidiMessage message);

    /// Runs one block on the host's buffers. Never waits: while the interface is not ready or its state is being
    /// changed, the block is silent. Audio thread.
    void process(float* const* inputs, float* const* outputs, std::uint32_t frames);

    /// Hands a change to the next block, where the instrument gets it among the block's events. Any thread; never
    /// waits.
    void postParameterChange(const ParameterChange& change) { events_.post(change); }

    /// True once for each display update that was asked for and that no hold keeps back. Any thread.
    bool takeDisplayUpdate() { return displayUpdateHolds_ == 0 && displayUpdateWanted_.exchange(false); }

    /// Waits for a running block and keeps the next one out.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> lockState() { return std::unique_lock(stateLock_); }
    void resetResamplers();

    void setHostInfo(HostInfo info) { hostInfo_ = std::move(info); }
    bool wantsEvents(std::uint32_t kind) const { return (eventMask_ & kind) != 0; }

private:
    static constexpr std::uint32_t defaultSampleRate = 44100;

    /// What the interface keeps for either direction.
    struct Side {
        std::uint32_t channelCount = 0;
        std::vector<PinInfo> pins{};
        AudioBlockList hostBlocks{}; ///< in use only while resampling
        PolyphaseResampler resampler{};
    };

    void updatePinCache();
    void buildBlockLists();
    void configureBlockLists();
    std::optional<RateRatio> negotiateRate(std::uint32_t rate) const;

    void processBlock(std::span<float* const> inputs, std::span<float* const> outputs, std::uint32_t frames);
    void processResampled(std::uint32_t hostFrames);
    void applyUnfetchedChanges();
    void measureLoad(std::int64_t elapsedNanoseconds, std::uint32_t frames);

    Side inputs_;
    Side outputs_;
    HostInfo hostInfo_;
    EventQueue events_;
    SyncedClock clock_;
    std::uint32_t eventMask_ = EventMask::midi | EventMask::parameters | EventMask::tempo;
    std::int32_t midiPort_ = -1;
    bool clipOutputs_ = false;
    bool offline_ = false;

    std::uint32_t hostRate_ = defaultSampleRate;
    RateRatio ratio_{defaultSampleRate};
    std::atomic<float> cpuLoad_ = 0;
    std::atomic<float> cpuLoadInstant_ = 0;

    std::recursive_mutex stateLock_; ///< the audio thread only ever tries it
    std::atomic<bool> ready_ = false;

    std::atomic<bool> displayUpdateWanted_ = false;
    std::atomic<int> displayUpdateHolds_ = 0;

    std::unique_ptr<IInstrument> instrument_;
};

} // namespace QV::AB
