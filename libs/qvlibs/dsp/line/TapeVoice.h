#pragma once

#include "dsp/StereoFrame.h"
#include "dsp/blocks/OnePoleGlide.h"
#include "dsp/line/LineModulation.h"
#include "dsp/line/TapeHeads.h"
#include "dsp/line/VoiceSettings.h"
#include "dsp/voices/BucketSaturator.h"
#include "dsp/voices/SineShaper.h"
#include "dsp/voices/TapeReadFilter.h"
#include "dsp/voices/TapeSaturator.h"
#include "dsp/voices/WowFlutter.h"

#include <array>

namespace QV::DSP {

/// A delay made by two heads a fixed number of cells apart. The delay sets their speed, so changing it bends the
/// pitch, and long delays lose treble.
class TapeVoice {
public:
    TapeVoice(StereoRing& ring, const LineModulation& modulation, const WowFlutter& wow);

    void prepare(double sampleRate);
    /// How long a ring this voice needs.
    static int cellsFor(double sampleRate);
    /// Restarts the ring, and starts from silence.
    void reset();
    void resetStepHistory() { heads_.resetStepHistory(); }

    /// These three mute the voice for a moment, while the distance between the heads changes.
    void setKind(VoiceKind kind);
    void setTapeType(const TapeType& type);
    void setQuality(const VintageQuality& quality);

    void setDelay(StereoDelay delay);
    /// At 1 the speed swings by a tenth.
    void setModulationDepth(float depth);
    void setBucketAmount(float amount);
    void setBucketDrive(float drive) { bucketSaturator_.setDrive(drive); }
    void setBucketHiss(bool on) { bucketSaturator_.setHiss(on); }

    /// The cells between the heads, once any change under way is complete.
    double nextHeadSpeed() const { return nextHeadSpeed_; }
    const VintageQuality& quality() const { return quality_; }

    void write(StereoFrame input) {
        kind_ == VoiceKind::Vintage ? write<VoiceKind::Vintage>(input) : write<VoiceKind::Tape>(input);
    }

    /// `write` for a voice known to be Vintage, or, with any other kind, known not to be.
    template <VoiceKind kind>
    void write(StereoFrame input) {
        queue_[queued_++] = kind == VoiceKind::Vintage ? input : saturate(input);
        if (queued_ == queue_.size()) flush();
    }

    /// `quadrature` moves the right side's modulation from in phase (0) to a quarter period ahead (1).
    StereoFrame read(float quadrature) {
        return nextAhead_ < readAhead_.size() ? readAhead_[nextAhead_++] : readFromHeads(quadrature);
    }

    /// Whether the next `read` will read a run ahead.
    bool startsRun() const { return nextAhead_ == readAhead_.size() && canReadAhead(); }
    /// Reads the runs of two voices that both start one, together.
    static void startRuns(TapeVoice& first, TapeVoice& second) {
        TapeHeads::readAhead(first.heads_, first.readAhead_, second.heads_, second.readAhead_);
        first.nextAhead_ = second.nextAhead_ = 0;
    }

    /// Whether the next `write` of each fills its queue, and the first's next `read` takes nothing from the cells that
    /// flushing its queue fills: then the first's flush may wait for the second's write.
    static bool canFlushTogether(const TapeVoice& first, const TapeVoice& second) {
        return first.kind_ == VoiceKind::Vintage && second.kind_ == VoiceKind::Vintage && first.fillsQueueNext() &&
               second.fillsQueueNext() && first.readsBehindFlush();
    }
    /// Flushes the second early where that brings its queue into step with the first's, so that from then on
    /// `canFlushTogether` can hold. The cells come out the same however the frames are flushed.
    static void alignQueues(const TapeVoice& first, TapeVoice& second) {
        if (first.kind_ == VoiceKind::Vintage && second.kind_ == VoiceKind::Vintage) alignVintageQueues(first, second);
    }
    /// `alignQueues` for two voices known to be Vintage.
    static void alignVintageQueues(const TapeVoice& first, TapeVoice& second) {
        if (first.queued_ == 0 && second.queued_ != 0 && second.readsBehindFlush()) second.flush();
    }
    /// Whether the next `write` flushes.
    bool fillsQueueNext() const { return queued_ + 1 == queue_.size(); }
    /// `write` without the flush, which `writeTogether` then does.
    void queue(StereoFrame input) { queue_[queued_++] = input; }
    /// `write` for the second, and the flushes of both together.
    static void writeTogether(TapeVoice& first, TapeVoice& second, StereoFrame secondInput);

private:
    /// Whether the next `read` takes nothing from the cells that a flush now fills.
    bool readsBehindFlush() const {
        return nextAhead_ < readAhead_.size() || (canReadAhead() && heads_.readsBehindNextWrite());
    }
    bool canReadAhead() const {
        return kind_ == VoiceKind::Vintage && !changingSpeed_ && speedSwing_ == 0 && runsFit_ &&
               heads_.canReadAhead(headSpeed_ + 1);
    }
    StereoFrame saturate(StereoFrame input);
    void flush();
    StereoFrame readFromHeads(float quadrature);
    void takeBackReadAhead();
    void setInterpolation(Interpolation interpolation);
    void tuneColouring();
    void updateSpeed();
    void updateSteps();
    void advanceSpeedChange();
    void modulateSteps(float quadrature);

    const LineModulation& modulation_;
    const WowFlutter& wow_;
    VoiceKind kind_ = VoiceKind::Clean;
    bool changingSpeed_ = false;
    OnePoleGlide<double> speedChangeGain_{1};
    double headSpeed_ = 1;
    double nextHeadSpeed_ = 1;
    double speedSwing_ = 0;
    double leftStep_ = 1; ///< Cells per sample, before modulation.
    double rightStep_ = 1;
    TapeHeads heads_;

    // The heads are far apart, so while their pace holds frames are written late and read early, in runs.
    using Run = std::array<StereoFrame, TapeHeads::longestRun>;
    bool runsFit_ = false;
    Run queue_;
    std::size_t queued_ = 0;
    Run readAhead_;
    std::size_t nextAhead_ = TapeHeads::longestRun;

    SineShaper vintageShaper_;
    StereoFrame vintageLowPass_;
    float vintageCoefficient_ = 0;
    float bucketFlutter_ = 0;
    float bucketNoise_ = 0;
    StereoDelay delay_;
    double sampleRate_ = 0;
    TapeType tapeType_ = tapeTypes.back();
    VintageQuality quality_ = vintageQualities.back();
    TapeReadFilter tapeReadFilter_;
    TapeSaturator tapeSaturator_;
    BucketSaturator bucketSaturator_;
};

} // namespace QV::DSP
