/*
 * Derives a gain from the louder side's level in decibels, tracked by two followers, and clips the
 * result. Frames that need no gain change skip `limit` and leave their levels in a batch, whose
 * logarithms are taken together. The followers therefore lag behind the signal, and `catchUp` must
 * bring them up to date before they judge a frame in full or their coefficients change. `limit`
 * alone decides when rest begins; a parameter change ends it.
 */
#include "dsp/cores/Limiter.h"

#include "dsp/HotPath.h"
#include "dsp/tables/DbToGain.h"

#include <span>

namespace QV::DSP {
namespace {

constexpr float rampSeconds = 0.020000001f;
constexpr float longestReleaseSeconds = 6;
constexpr float shortestReleaseSeconds = 0.001f;

// The followers' speeds, as reciprocals of their time constants.
constexpr float holdRisePerSecond = 200;
constexpr float envelopeRisePerSecond = 1.0f / 15;
constexpr float envelopeFallPerSecond = 1.0f / 3;

/// The 40 dB of either gain knob.
constexpr float gainRangeInTableEntries = 398.63135f;

constexpr float ceiling = 2.5f;

template <typename Lanes>
Lanes decibelsOf(Lanes levels) {
    // 20 / ln 10, which turns a natural logarithm of an amplitude into decibels.
    constexpr float dbPerNeper = 8.6858902f;
    return logarithmOf(levels) * dbPerNeper;
}

StereoFrame sanitised(StereoFrame frame) {
    return {finiteOrZero(frame.left), finiteOrZero(frame.right)};
}

} // namespace

bool Limiter::init() {
    store(Param::InputGain, 1);
    store(Param::OutputGain, 1);
    store(Param::Release, 0.01f);
    releaseSeconds_ = 0.01f;
    ramp_.clear();
    atRest_ = false;
    return true;
}

bool Limiter::prepare(float sampleRate, int blockSize) {
    sampleRate_ = sampleRate;
    ramp_.prepare(sampleRate, blockSize, rampSeconds);
    updateFollowers();
    return true;
}

void Limiter::activate() {
    ramp_.jumpToTarget();
    SubCore::activate();
}

void Limiter::deactivate() {
    ramp_.jumpToTarget();
    SubCore::deactivate();
}

void Limiter::process(const float* const* inputs, float* const* outputs, int frames) {
    if (!sideChain_) return SubCore::process(inputs, outputs, frames);
    for (int frame = 0; frame < frames; ++frame) {
        const StereoFrame out = limit({inputs[0][frame], inputs[1][frame]}, {inputs[2][frame], inputs[3][frame]});
        outputs[0][frame] = out.left;
        outputs[1][frame] = out.right;
    }
}

void Limiter::applyParameter(Param param, float value) {
    const float gainOffset = (1 - value) * gainRangeInTableEntries;
    switch (param) {
    // Both knobs reach unity at 1, where the offset is 0. At 0.5 the input gain is +20 dB and the
    // output gain -20 dB.
    case Param::InputGain: ramp_.request(Lane::InputGain, gainAtTablePosition(gainTableUnity + gainOffset)); break;
    case Param::OutputGain: ramp_.request(Lane::OutputGain, gainAtTablePosition(gainTableUnity - gainOffset)); break;
    case Param::Release:
        // The lower bound keeps the division by the release time in `updateFollowers` finite at
        // value 0.
        releaseSeconds_ = std::max(longestReleaseSeconds * value, shortestReleaseSeconds);
        updateFollowers();
        break;
    case Param::SideChain:
        sideChain_ = value > 0.5f;
        store(param, sideChain_);
        break;
    case Param::PeakMode:
        store(param, value >= 0.5f);
        updateFollowers();
        break;
    case Param::Count: break;
    }
    if (inactive()) ramp_.jumpToTarget();
    // Sends the next frame through `limit`, which finds out anew whether the limiter may rest.
    atRest_ = false;
}

void Limiter::updateFollowers() {
    // The levels still waiting came in under the old coefficients and have to be followed with
    // them.
    catchUp();
    const bool peakMode = stored(Param::PeakMode) != 0;
    // A coefficient is the share of the distance kept per sample. At 48 kHz the fast lane keeps 1
    // - 200 / 48000, about 0.9958, while rising; in peak mode it keeps 0 and lands on the level at
    // once.
    followers_.riseCoefs =
        Float4{1 - envelopeRisePerSecond / sampleRate_, peakMode ? 0 : 1 - holdRisePerSecond / sampleRate_};
    followers_.fallCoefs = Float4{1 - envelopeFallPerSecond / sampleRate_, 1 - 1 / (sampleRate_ * releaseSeconds_)};
}

// Overwrites the previous batch, so the followers must have heard all of that before. A partly
// filled batch is rounded up to whole vectors; the surplus entries hold old levels, which
// `catchUp` leaves out.
VANTREL_HOT_PATH void Limiter::closeBatch() {
    // Eight at a time, which the processors with AVX2 take in one instruction.
    for (std::size_t first = 0; first < batchSize_; first += laneCountOf<Float8>)
        DSP::store(&previousBatchDb_[first], decibelsOf(load<Float8>(&batch_[first])));
    hasPreviousBatch_ = true;
    batchSize_ = 0;
}

// Plays the waiting levels in their order of arrival. With 10 levels in the present batch, the
// followers have heard entries 0 to 9 of the previous one, so entries 10 to 31 come first and the
// 10 new levels after them.
void Limiter::catchUp() {
    const std::size_t count = batchSize_;
    if (hasPreviousBatch_) {
        for (const float levelDb : std::span(previousBatchDb_).subspan(count))
            followers_.follow(levelDb);
    }
    if (count > 0) closeBatch();
    for (const float levelDb : std::span(previousBatchDb_).first(count))
        followers_.follow(levelDb);
    // `closeBatch` has just set this, but its levels are already heard and must not be followed
    // twice.
    hasPreviousBatch_ = false;
}

StereoFrame Limiter::limit(StereoFrame signal, StereoFrame detected) {
    catchUp();
    ramp_.advance();
    const StereoFrame levels = levelsOf(sanitised(detected) * ramp_[Lane::InputGain]);
    const float levelDb = decibelsOf(Float4{std::max(levels.left, levels.right)})[0];
    followers_.follow(levelDb);
    const float excessDb = followers_.higherDb();

    const auto staysAtUnity = [this](Lane lane) { return ramp_[lane] == 1 && ramp_.target(lane) == 1; };
    // The targets count too: a gain requested but not yet moving would otherwise be missed by the
    // resting path.
    atRest_ = excessDb <= 0 && !ramp_.isRamping() && staysAtUnity(Lane::InputGain) && staysAtUnity(Lane::OutputGain);

    const float signalGain = sideChain_ ? ramp_[Lane::InputGain] : 1;
    // An excess of 6 dB gives a gain of about 0.5. Below 0 dB the minimum is 0, so quiet signals
    // are not lifted.
    const float gain = signalGain * ramp_[Lane::OutputGain] * dbToGain(std::min(-excessDb, 0.0f));
    const StereoFrame out = sanitised(signal) * gain;
    return {std::clamp(out.left, -ceiling, ceiling), std::clamp(out.right, -ceiling, ceiling)};
}

} // namespace QV::DSP
