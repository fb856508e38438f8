#pragma once

#include "fxf/comp/IComponentAudio.h"
#include "fxf/comp/parameters/EffectAdaptors.h"
#include "fxf/comp/parameters/HostParameterList.h"
#include "fxf/comp/parameters/JointWrites.h"
#include "fxf/comp/parameters/Parameter.h"

#include <atomic>
#include <map>
#include <optional>
#include <vector>

namespace QV::FXF::DB {
class ParameterEntries;
}

namespace QV::FXF::COMP {

/// All of an audio part that depends neither on the DSP object's type nor on the product's parameters.
class ComponentAudioBase : public IComponentAudio {
public:
    ~ComponentAudioBase() override;

    bool init() override;
    void release() override;
    bool isInitialized() const override { return initialized_; }

    Component& component() const override { return component_; }
    AB::InterfaceBase& hostInterface() const override { return host_; }

    DSP::EffectBase& dspObject() override { return *dspObject_; }
    void setSampleRate(float sampleRate, int blockSize) override;
    void activate(bool fade) override;
    void deactivate(bool fade) override;
    void process(int frames, std::span<float* const> channels) override;
    void controlTick() override;

    void requestActive(bool active) override;
    bool isInactive() const override;
    int latency() const override { return 0; }

    std::span<const std::unique_ptr<ParameterBase>> parameterList() const override { return parameters_; }
    ParameterBase* findParameter(std::string_view identifier) const override;
    ParameterBase* parameterByHostIndex(int index) const override;
    int hostIndexOf(const ParameterBase& parameter) const override;
    void getParameterInfo(int index, AB::ParameterInfo& info) const override;

    bool beginEdit(const ParameterBase& parameter) override;
    bool endEdit(const ParameterBase& parameter) override;
    void requestHostUpdate() override;

    bool loadParameters(const DB::PresetValueMap& state, StateMode mode) override;
    bool loadParametersFromStream(GP::Stream& stream, StateMode mode) override;
    bool skipParametersInStream(GP::Stream& stream) override;
    std::optional<bool> adoptPresetFromStream(GP::Stream& stream) override;
    void saveParameters(DB::PresetValueMap& state, StateMode mode) override;
    void saveParametersToStream(GP::Stream& stream, StateMode mode) override;

    void writeToDsp(ParameterBase& parameter, float normalized, ChangeSource source) override;
    void rewriteToDsp(ParameterBase& parameter) override { mailbox_.repost(parameter); }
    std::optional<float> leftBehindValue(const ParameterBase& parameter) const override {
        return jointWrites_.leftBehind(parameter);
    }
    bool parameterValueChanged(const ParameterBase& parameter) override;
    void onParameterChanged(ParameterBase&) override {}

protected:
    ComponentAudioBase(Component& component, AB::InterfaceBase& host, std::unique_ptr<DSP::EffectBase> dspObject,
                       int hostParameterCount);

    /// Runs within `init`, and so may also set the DSP object up directly.
    virtual void createParameters() {}
    virtual bool skipsParameterOnLoad(std::string_view /*identifier*/, StateMode) const { return false; }

    /// The order of creation is the order of the host's list, and the order in which a state tree is applied.
    template <ParameterType T>
    ParameterBase& addParameter(const ParameterDescription& description, ValueAdaptor<T>& adaptor) {
        return adopt(std::make_unique<Parameter<T>>(description, adaptor, component_));
    }

    /// Of the parameters in `group` the host is to see just those in `shown`. It is told when that is news.
    void showToHost(HostParameterList::Set shown, HostParameterList::Set group);
    ValueAdaptor<bool>& bypassAdaptor() { return bypass_; }

    /// Whether a block has run, so that the DSP's tempo is the host's and no longer a guess. Any thread.
    bool knowsHostTempo() const { return !mailbox_.isProvisional(); }

    /// From now on writes to a switch and to the value converted for it take turns with those to the others joined,
    /// through `writeJoint`, and the DSP object and a saved state get either all of the writes that one of them makes
    /// or none. `positions` tells which of the switch's values mean the same. Within `createParameters`.
    void joinWrites(ParameterBase& switchParameter, ParameterBase& valueParameter,
                    JointWrites<ParameterBase>::Positions positions) {
        jointWrites_.add(switchParameter, valueParameter, positions);
        mailbox_.join(switchParameter);
        mailbox_.join(valueParameter);
    }
    /// What `writeToDsp` does for a parameter whose writes are joined.
    virtual void writeJoint(ParameterBase& parameter, float normalized) { postToDsp(parameter, normalized); }
    void postToDsp(ParameterBase& parameter, float normalized) { mailbox_.post(parameter, normalized); }

private:
    enum class ActivationRequest { None, Activate, Deactivate };
    struct Gesture {
        int hostIndex;
        int depth;
    };

    virtual void processDsp(int frames, std::span<float* const> channels) = 0;
    virtual void tickDsp() = 0;

    ParameterBase& adopt(std::unique_ptr<ParameterBase> parameter);
    /// How `jointWrites_` runs a write, on whichever thread's turn it is.
    auto runJoint() {
        return [this](ParameterBase& target, float value) { writeJoint(target, value); };
    }
    /// Runs `work` between joint writes, waiting for one at work.
    void betweenJointWrites(auto work) { jointWrites_.betweenWrites(work, runJoint()); }
    /// Never waits: while a joint write is at work, its targets are delivered next time.
    void deliverMail();
    void catchUp();
    void startDsp(bool fade);
    void publishDspState();
    std::vector<double> valuesToSave(StateMode mode);
    bool applyParameterMap(const DB::ParameterEntries& entries, StateMode mode);
    /// Has `take` (parameter, identifier as stored, stream) read the value of each parameter that the stream names.
    /// False when it or the stream fails, or the stream names a parameter that is unknown.
    bool readParametersFromStream(GP::Stream& stream, const auto& take);
    bool readParameter(GP::Stream& stream, const auto& take);
    /// Reads the value of a parameter that a load in `mode` leaves alone, and nothing else.
    bool skipsOnLoad(ParameterBase& parameter, std::string_view identifier, StateMode mode, GP::Stream& stream) const;

    Component& component_;
    AB::InterfaceBase& host_;
    const std::unique_ptr<DSP::EffectBase> dspObject_;
    const int hostParameterCount_;
    EffectVST3BypassValueAdaptor bypass_;
    std::vector<std::unique_ptr<ParameterBase>> parameters_;
    DspMailbox mailbox_;
    JointWrites<ParameterBase> jointWrites_;
    HostParameterList hostList_;
    std::map<const ParameterBase*, Gesture> gestures_;
    std::atomic<bool> initialized_ = false;
    std::atomic<bool> running_ = false;
    std::atomic<ActivationRequest> activationRequest_ = ActivationRequest::None;
};

} // namespace QV::FXF::COMP
