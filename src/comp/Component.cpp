/*
 * Joins the audio part, the editor's view size and the changed mark of one effect, and turns them
 * into a state in tree or stream form. Init creates the audio part, and the calls for the DSP side
 * pass through to it. Parameters are left to the audio part, while the view size and the inactive
 * flag are handled here. The mode decides what a load touches: host mode also restores the view
 * size, preset mode clears the changed mark.
 */
#include "fxf/comp/Component.h"

#include "fxf/app/Settings.h"
#include "fxf/comp/IComponentUI.h"
#include "fxf/db/value/PresetValueMap.h"
#include "fxf/db/value/StateKeys.h"
#include "fxf/tracking/UsageDataTracking.h"
#include "gp/storage/Stream.h"
#include "quick/support/QMouseCursorHelper.h"

#include <cstdint>
#include <utility>

namespace QV::FXF::COMP {

namespace {

constexpr std::int32_t streamVersion = 1;

} // namespace

Component::Component(std::set<int> viewSizes) : viewSizes_(std::move(viewSizes)) {}

Component::~Component() {
    // Size 0 means that none was chosen, so there is nothing to record.
    if (hasViewSize()) usage_data_tracking::recordEditorViewSize(viewSize());
    release();
}

bool Component::init(AB::InterfaceBase& host) {
    if (initialized_) return true;
    // After a failed or released start this makes a fresh audio part in place of the old one.
    audio_ = createAudio(host);
    initialized_ = audio_ && audio_->init();
    // Setting the defaults is no edit.
    changed_ = false;
    return initialized_;
}

void Component::release() {
    initialized_ = false;
    // The UI is told while the parameters still exist, since releasing the audio part destroys
    // them. The pointer is cleared before the call, so ui() already answers null during it.
    if (IComponentUI* ui = std::exchange(ui_, nullptr)) ui->onComponentReleased();
    // The audio part is released but not deleted, so audio() isn't null afterwards.
    if (audio_ && audio_->isInitialized()) audio_->release();
}

void Component::setSampleRate(float sampleRate, int blockSize) {
    sampleRate_ = sampleRate;
    if (audio_) audio_->setSampleRate(sampleRate, blockSize);
}

void Component::activate(bool fade) {
    if (audio_) audio_->activate(fade);
}

void Component::deactivate(bool fade) {
    if (audio_) audio_->deactivate(fade);
}

void Component::onParameterChanged(ParameterBase& parameter) {
    audio_->onParameterChanged(parameter);
    // Both flags must hold: a parameter that a preset doesn't bring back can't make the sound
    // differ from that preset.
    if (parameter.description().persisted && parameter.description().loadsFromPresets) changed_ = true;
}

bool Component::saveState(DB::PresetValue& tree, StateMode mode) {
    if (!audio_) return false;
    DB::PresetValueMap state;
    if (mode == StateMode::Host) state.set(DB::StateKey::viewSize, viewSize());
    audio_->saveParameters(state, mode);
    // The state is built aside and moved in last; a refusal for lack of an audio part leaves the
    // caller's tree as it was.
    tree = std::move(state);
    return true;
}

bool Component::loadState(const DB::PresetValue& tree, StateMode mode) {
    const auto* state = tree.getIf<DB::PresetValueMap>();
    if (!audio_ || !state) return false;

    if (!audio_->loadParameters(*state, mode)) return false;
    std::int64_t percent = 0;
    // The stored number has 64 bits. Without the range check 4294967421, which is 2^32 + 125,
    // would be cut down to 125 and pass for an offered size.
    if (mode == StateMode::Host && state->findInteger(DB::StateKey::viewSize, percent) && std::in_range<int>(percent))
        setViewSize(static_cast<int>(percent));
    if (mode == StateMode::Preset) changed_ = false;
    return true;
}

bool Component::saveStateToStream(GP::Stream& stream, StateMode mode) {
    if (!audio_) return false;
    stream.writeInt32(streamVersion);
    // Written in both modes to keep one layout; a preset load reads it and ignores it.
    stream.writeInt32(viewSize());
    stream.writeUInt8(isInactive());
    audio_->saveParametersToStream(stream, mode);
    return stream.ok();
}

bool Component::loadStateFromStream(GP::Stream& stream, StateMode mode) {
    const auto header = readStreamHeader(stream);
    if (!audio_ || !header) return false;

    if (mode == StateMode::Host) setViewSize(header->viewSize);
    if (!audio_->loadParametersFromStream(stream, mode)) return false;
    // Asks only for a real change. isInactive also counts a request still waiting, so the
    // comparison is with the state that is due.
    if (header->inactive != isInactive()) audio_->requestActive(!header->inactive);
    if (mode == StateMode::Preset) changed_ = false;
    return true;
}

bool Component::acceptsStateInStream(GP::Stream& stream) {
    // The order matters: reading the header moves the stream to where the parameters begin.
    return audio_ && readStreamHeader(stream) && audio_->skipParametersInStream(stream);
}

std::optional<Component::StreamHeader> Component::readStreamHeader(GP::Stream& stream) {
    if (stream.readInt32() != streamVersion) return std::nullopt;
    const std::int32_t percent = stream.readInt32();
    const bool inactive = stream.readUInt8() != 0;
    // One check covers all the reads above, so a stream that ends early gives no header.
    if (!stream.ok()) return std::nullopt;
    return StreamHeader{percent, inactive};
}

void Component::setViewSize(int percent) {
    // A component that offers no sizes refuses them all and stays at 0.
    if (!viewSizes_.contains(percent)) return;
    viewSize_ = percent;
    if (ui_) ui_->onViewSizeChanged();
}

void Component::setGlobalUiFlag(bool freezePointer) {
    qv::quick::support::QMouseCursorHelper::setFreezeEnabled(freezePointer);
}

void Component::readTouchScreenMode() {
    // No choice counts as touch-screen mode off, which lets controls freeze the pointer.
    setGlobalUiFlag(!APP::readTouchScreenMode().value_or(false));
}

void Component::setUI(IComponentUI* ui) {
    ui_ = ui;
    // A UI that arrives late has missed earlier changes of size, so it is told at once.
    if (ui_) ui_->onViewSizeChanged();
}

} // namespace QV::FXF::COMP
