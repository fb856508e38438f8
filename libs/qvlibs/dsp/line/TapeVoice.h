#pragma once

#include "dsp/StereoFrame.h"
#include "dsp/blocks/OnePoleGlide.h"
#include "dsp/line/LineModulation.h"
#include "dsp/line/TapeHead.h"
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
    /// Starts from silence. The ring must have been restarted.
    void reset();
    void resetStepHistory();

    /// These three mute the voice for a moment, while the distance between the heads changes.
    void setKind(VoiceKind kind);
    void setTapeType(const TapeType& type);
    void setQuality(const VintageQuality& quality);

    void setDelay(StereoDelay delay);
    /// At 1 the speed swings by a tenth.
    void setModulationDepth(float depth) { speedSwing_ = depth * 0.1; }
    void setBucketAmount(float amount);
    void setBucketDrive(float drive);
    void setBucketHiss(bool on);

    /// The cells between the heads, once any change under way is complete.
    double nextHeadSpeed() const { return nextHeadSpeed_; }
    const VintageQuality& quality() const { return quality_; }

    void write(StereoFrame input);
    /// `quadrature` moves the right side's modulation from in phase (0) to a quarter period ahead (1).
    StereoFrame read(float quadrature);

private:
    struct Side {
        explicit Side(SampleRing& ring) : head(ring) {}

        TapeHead head;
        double step = 0; ///< Cells per sample, before modulation.
        SineShaper vintageShaper;
        float vintageLowPass = 0;
        TapeReadFilter tapeReadFilter;
        TapeSaturator tapeSaturator;
        BucketSaturator bucketSaturator;
    };

    float colour(Side& side, float input);
    void tuneColouring();
    void setInterpolation(Interpolation interpolation);
    void updateSpeed();
    void updateSteps();
    void advanceSpeedChange();

    const LineModulation& modulation_;
    const WowFlutter& wow_;
    VoiceKind kind_ = VoiceKind::Clean;
    double headSpeed_ = 1;
    double nextHeadSpeed_ = 1;
    double speedSwing_ = 0;
    OnePoleGlide<double> speedChangeGain_{1};
    float vintageCoefficient_ = 0;
    float bucketFlutter_ = 0;
    float bucketNoise_ = 0;
    StereoDelay delay_;
    double sampleRate_ = 0;
    TapeType tapeType_ = tapeTypes.back();
    VintageQuality quality_ = vintageQualities.back();
    std::array<Side, 2> sides_;
};

} // namespace QV::DSP
