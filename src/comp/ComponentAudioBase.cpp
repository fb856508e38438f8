/*
 * Runs the DSP object and carries parameter writes and activation requests from other threads to
 * it. Writes wait in the mailbox until a DSP-side call delivers them, and activation requests wait
 * in a single slot until catchUp takes them. After each change the running state and the DSP's
 * values are published for other threads to read. Parameters whose writes are joined go through
 * jointWrites_, so that the DSP gets such a group whole.
 */
#include "fxf/comp/ComponentAudioBase.h"

#include "dsp/effect/EffectBase.h"

#include <stdexcept>
#include <utility>

namespace QV::FXF::COMP {

ComponentAudioBase::ComponentAudioBase(Component& component, AB::InterfaceBase& host,
                                       std::unique_ptr<DSP::EffectBase> dspObject, int hostParameterCount)
    : component_(component), host_(host), dspObject_(std::move(dspObject)), hostParameterCount_(hostParameterCount) {}

ComponentAudioBase::~ComponentAudioBase() = default;

bool ComponentAudioBase::init() {
    if (initialized_) return true;
    dspObject_->initialize();
    // The DSP object is initialized first, because creating parameters may set it up directly.
    createParameters();
    for (const auto& parameter : parameters_)
        parameter->applyDefault();
    deliverMail();
    publishDspState();
    // The host's tempo comes with its first block, and a project's notes must not be cut down to fit any other.
    mailbox_.setProvisional(true);
    // Set last, so that nothing is reported to the host while the defaults go in.
    initialized_ = true;
    return true;
}

void ComponentAudioBase::release() {
    // Cleared first, to stop reports to the host. The lists that refer to parameters are emptied
    // before the parameters themselves are destroyed.
    initialized_ = false;
    hostList_.clear();
    mailbox_.clear();
    jointWrites_.clear();
    gestures_.clear();
    parameters_.clear();
    deactivate(false);
    dspObject_->deinitialize();
}

ParameterBase& ComponentAudioBase::adopt(std::unique_ptr<ParameterBase> parameter) {
    if (parameters_.size() == HostParameterList::maxPositions) throw std::length_error("too many parameters");
    // The size before insertion is the new parameter's position, so the first one gets 0.
    const auto self = HostParameterList::setOf(parameters_.size());
    ParameterBase& added = *parameters_.emplace_back(std::move(parameter));
    mailbox_.add(added);
    // The group is this parameter alone, which leaves the visibility of the others as it is.
    if (added.description().hostVisible) hostList_.show(self, self);
    return added;
}

void ComponentAudioBase::writeToDsp(ParameterBase& parameter, float normalized, ChangeSource source) {
    if (!jointWrites_.contains(parameter)) return postToDsp(parameter, normalized);
    using enum JointWrites<ParameterBase>::Turn;
    // The audio thread must not block, so it leaves its write to whoever is at work; other threads
    // wait for their turn.
    jointWrites_.write(parameter, normalized, runJoint(), source == ChangeSource::AudioThread ? LeaveIt : WaitForIt);
}

void ComponentAudioBase::deliverMail() {
    // If a joint write is at work, the other mail still goes out and the joined values stay for
    // the next delivery.
    if (!jointWrites_.tryBetweenWrites([this] { mailbox_.deliver(); }, runJoint()))
        mailbox_.deliver(DspMailbox::Joined::Keep);
}

void ComponentAudioBase::setSampleRate(float sampleRate, int blockSize) {
    catchUp();
    dspObject_->prepare(sampleRate, blockSize);
    // Every value is posted again after prepare and delivered at once, so that the DSP object has
    // them at the new rate.
    for (const auto& parameter : parameters_)
        parameter->reapplyValue();
    deliverMail();
    publishDspState();
}

void ComponentAudioBase::activate(bool fade) {
    catchUp();
    startDsp(fade);
    publishDspState();
}

void ComponentAudioBase::deactivate(bool fade) {
    catchUp();
    dspObject_->deactivate(fade);
    publishDspState();
}

void ComponentAudioBase::process(int frames, std::span<float* const> channels) {
    mailbox_.setProvisional(false);
    deliverMail();
    // The mail came first, so a bypass switched on before this block already counts here. When
    // stopped or bypassed, the buffers are left untouched and the input passes through.
    if (dspObject_->isRunning() && !bypass_.valueOnDsp(*dspObject_)) processDsp(frames, channels);
}

void ComponentAudioBase::controlTick() {
    if (!dspObject_->isRunning()) return;
    tickDsp();
    publishDspState();
}

void ComponentAudioBase::requestActive(bool active) {
    // There is one slot, so a later request replaces an earlier one that hasn't been carried out.
    activationRequest_ = active ? ActivationRequest::Activate : ActivationRequest::Deactivate;
}

bool ComponentAudioBase::isInactive() const {
    const ActivationRequest request = activationRequest_;
    // A waiting request answers ahead of the DSP's own state, so a caller sees its wish at once.
    return request == ActivationRequest::None ? !running_ : request == ActivationRequest::Deactivate;
}

/// Carries out all that other threads have asked for. `process` takes only the writes: stopping the effect in the
/// middle of a block would leave the rest of that block without it.
void ComponentAudioBase::catchUp() {
    deliverMail();
    ActivationRequest request = activationRequest_;
    if (request == ActivationRequest::None) return;
    request == ActivationRequest::Activate ? startDsp(false) : dspObject_->deactivate(false);
    publishDspState();
    // Clears the slot only if it still holds the request just carried out. If Deactivate arrives
    // while Activate is at work, the exchange fails and Deactivate stays for the next call.
    // Publishing comes before this, or isInactive could fall back to the old running state for a
    // moment.
    activationRequest_.compare_exchange_strong(request, ActivationRequest::None);
}

void ComponentAudioBase::startDsp(bool fade) {
    // Only a stopped effect is reset; activating one that runs keeps its internal state.
    if (!dspObject_->isRunning()) dspObject_->reset();
    dspObject_->activate(fade);
}

void ComponentAudioBase::publishDspState() {
    running_ = dspObject_->isRunning();
    mailbox_.publish();
}

} // namespace QV::FXF::COMP
