#pragma once

#include "fxf/comp/IComponentAudio.h"
#include "fxf/comp/StateMode.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace QV::SOUND {
class HPreset;
class Repository;
struct SoundMetadata;
} // namespace QV::SOUND

namespace QV::FXF::APP {
class EditorQt;
}

namespace QV::FXF::COMP {

class IComponentUI;

/// The effect as the framework sees it: an audio part, a view size, and a state that can be saved and loaded.
///
/// `IComponentAudio` says which threads may call what. In addition, whatever may reach an open editor (the view size,
/// and so loads in host mode) belongs to the UI thread.
class Component {
public:
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    /// Creates the audio part, which reports edits to `host`.
    bool init(AB::InterfaceBase& host);
    void release();
    /// Null before `init`.
    IComponentAudio* audio() const { return audio_.get(); }

    virtual const std::string& productName() const = 0;

    /// DSP side, like `activate` and `deactivate`.
    void setSampleRate(float sampleRate, int blockSize);
    void activate(bool fade);
    void deactivate(bool fade);
    float sampleRate() const { return sampleRate_; }
    bool isInactive() const { return audio_ && audio_->isInactive(); }
    int latency() const { return audio_ ? audio_->latency() : 0; }
    bool hasSideChain() const { return sideChain_; }
    void setSideChain(bool wanted) { sideChain_ = wanted; }

    /// Whether the sound has been edited since a preset was last loaded.
    bool isChanged() const { return changed_; }
    void setChanged(bool changed) { changed_ = changed; }
    void onParameterChanged(ParameterBase& parameter);

    /// All four answer false without an audio part. A refused tree changes nothing; a failed load from a stream keeps
    /// the values that it had applied by then, unless `acceptsStateInStream` was asked first.
    virtual bool saveState(DB::PresetValue& tree, StateMode mode);
    virtual bool loadState(const DB::PresetValue& tree, StateMode mode);
    virtual bool saveStateToStream(GP::Stream& stream, StateMode mode);
    virtual bool loadStateFromStream(GP::Stream& stream, StateMode mode);

    /// Reads past a state in the stream form, and answers whether `loadStateFromStream` would take it, without
    /// applying any of it.
    bool acceptsStateInStream(GP::Stream& stream);

    /// The stream form as the chunk of a sound-container preset. A preset that would be refused, for its state or for
    /// its metadata, is not applied at all.
    virtual bool savePreset(SOUND::Repository& repository, SOUND::HPreset preset, StateMode mode);
    virtual bool loadPreset(const SOUND::Repository& repository, SOUND::HPreset preset, StateMode mode);
    /// Takes a preset as the one that the present sound came from, without loading it: its values become those that
    /// the controls return to. Answers whether the sound differs from it, by more than a host's text rounds. Nothing,
    /// with nothing taken, for a preset that `loadPreset` would refuse.
    std::optional<bool> adoptPreset(const SOUND::Repository& repository, SOUND::HPreset preset);
    /// Takes the sound as one that comes from no preset: the controls return to the defaults.
    void forgetPreset();

    /// In percent.
    const std::set<int>& viewSizes() const { return viewSizes_; }
    /// 0 until one is chosen.
    int viewSize() const { return viewSize_; }
    bool hasViewSize() const { return viewSize_ != 0; }
    /// Ignores a size that is not offered.
    void setViewSize(int percent);

    /// Makes the UI object, which the editor then owns, and has the editor load the scene. False without a UI.
    virtual bool createUI(APP::EditorQt&) { return false; }

    /// For all instances: whether controls may hide the pointer and hold it in place while they are dragged.
    static void setGlobalUiFlag(bool freezePointer);
    /// Sets that flag, unless the user has chosen touch-screen mode.
    static void readTouchScreenMode();

    /// A UI object that goes first must set null.
    void setUI(IComponentUI* ui);
    IComponentUI* ui() const { return ui_; }

protected:
    explicit Component(std::set<int> viewSizes = {});

    virtual std::unique_ptr<IComponentAudio> createAudio(AB::InterfaceBase& host) = 0;

    /// For a component that keeps something in a preset's metadata. False fails the save or the load.
    virtual bool fillSoundMetadata(SOUND::SoundMetadata& /*metadata*/) { return true; }
    virtual bool acceptSoundMetadata(const SOUND::SoundMetadata& /*metadata*/) { return true; }

private:
    /// What precedes the parameters in the stream form.
    struct StreamHeader {
        std::int32_t viewSize;
        bool inactive;
    };
    static std::optional<StreamHeader> readStreamHeader(GP::Stream& stream);
    bool acceptsPreset(const SOUND::Repository& repository, SOUND::HPreset preset);

    std::unique_ptr<IComponentAudio> audio_;
    bool initialized_ = false;
    std::atomic<bool> sideChain_ = false;
    std::atomic<bool> changed_ = false;
    std::atomic<float> sampleRate_ = 1;
    IComponentUI* ui_ = nullptr;
    const std::set<int> viewSizes_;
    std::atomic<int> viewSize_ = 0;
};

} // namespace QV::FXF::COMP
