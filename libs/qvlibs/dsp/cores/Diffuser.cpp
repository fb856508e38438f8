/*
 * Delays each frame's network feed until a run is complete, reading the echoes for that run ahead
 * from two oscillators. The inline frame method calls `startRun` whenever `used_` reaches
 * `planned_`; this feeds the last inputs, plans the next run and tabulates its swing. Settings can
 * change inside a run, so `cutRunShort` first settles the frames already used and rewinds the
 * rest. Random reversals of the oscillators fall only on runs of one frame.
 */
#include "dsp/cores/Diffuser.h"

#include "dsp/HotPath.h"

#include <utility>

namespace QV::DSP {
namespace {

constexpr int runLength = DiffuserNetwork::runLength;
constexpr float smallestSize = 0.05f;
constexpr float deepestSwing = 0.02f;
// `startRun` puts the base one depth below the size, so a sine of -1 takes the factor to size * (1
// - 2 * 0.02). At the smallest size that is 0.048.
static_assert(smallestSize * (1 - 2 * deepestSwing) > DiffuserNetwork::smallestFactor);

constexpr float flipSeconds = 0.25f;
constexpr double flipChance = 0.5;

} // namespace

Diffuser::Diffuser() {
    setParameter(Param::Dense, 0);
    setParameter(Param::Size, 0);
}

bool Diffuser::prepare(float sampleRate, int) {
    cutRunShort();
    sampleRate_ = sampleRate;
    flipReload_ = flipCountdown_ = static_cast<int>(sampleRate * flipSeconds);
    updateRates();
    for (QuadratureOscillator& oscillator : oscillators_)
        oscillator.restart();
    return true;
}

void Diffuser::reset() {
    // Settled before the clear, or the pending inputs would be fed into the emptied lines
    // afterwards.
    cutRunShort();
    network_.clear();
    for (QuadratureOscillator& oscillator : oscillators_)
        oscillator.restart();
}

void Diffuser::applyParameter(Param param, float value) {
    cutRunShort();
    switch (param) {
    case Param::Diffusion: network_.setAngle(std::numbers::pi_v<float> / 2 - value); break;
    case Param::Size: store(param, 0.95f * value + smallestSize); break;
    case Param::Modulation: updateRates(); break;
    case Param::Dense:
        store(param, value >= 0.5f);
        network_.setDense(value >= 0.5f);
        break;
    case Param::Count: break;
    }
}

/// The deeper the swing, the slower. The rates are as 7 to 10.
void Diffuser::updateRates() {
    const double speed = 1 - stored(Param::Modulation);
    oscillators_[0].setFrequency(speed + 0.5, sampleRate_);
    oscillators_[1].setFrequency(speed * 1.42857 + 0.714285, sampleRate_);
}

void Diffuser::reverseAtRandom() {
    for (QuadratureOscillator& oscillator : oscillators_)
        if (nextRandom() < flipChance) oscillator.reverse();
}

/// Uniform in 0..1, from two steps of a linear congruential generator.
double Diffuser::nextRandom() {
    // Two statements fix which draw becomes the low half; inside one expression the order would be
    // unspecified.
    const double low = random_.next();
    const double high = random_.next();
    return (high * 0x1p32 + low) * 0x1p-64;
}

/// A frame is read at the lengths that the frame before it has left.
VANTREL_HOT_PATH void Diffuser::startRun() {
    network_.feed(inputs_, std::exchange(used_, 0));
    // A long run must end before the countdown does, so no reversal can fall inside one.
    planned_ = unsettledFrames_ == 0 && flipCountdown_ > runLength ? runLength : 1;
    unsettledFrames_ = std::max(unsettledFrames_ - 1, 0);

    flipCountdown_ -= planned_;
    if (flipCountdown_ <= 0) {
        flipCountdown_ = flipReload_;
        reverseAtRandom();
    }
    // Copied after a possible reversal, so that a rewind keeps the new direction.
    Oscillators oscillators = oscillatorsBeforeRun_ = oscillators_;
    for (int frame = 0; frame < planned_; ++frame) {
        for (std::size_t index = 0; index < oscillators.size(); ++index) {
            swing_.sines[index][frame] = oscillators[index].sine();
            swing_.cosines[index][frame] = oscillators[index].cosine();
            oscillators[index].advance();
        }
    }
    oscillators_ = oscillators;

    network_.read(swing_, planned_);
    // Set after the read, which still gets the values of the run before. Size 1 at full modulation
    // gives depth 0.02 and base 0.98, so the peak is 1 again.
    swing_.depth = stored(Param::Size) * stored(Param::Modulation) * deepestSwing;
    swing_.base = stored(Param::Size) - swing_.depth;
}

/// Leaves everything where going frame by frame would have. To be called before any change.
void Diffuser::cutRunShort() {
    network_.feed(inputs_, used_);
    if (used_ < planned_) {
        flipCountdown_ += planned_ - used_;
        // With 5 frames used, the oscillators go back to the start of the run and advance 5 times.
        oscillators_ = oscillatorsBeforeRun_;
        for (QuadratureOscillator& oscillator : oscillators_)
            for (int frame = 0; frame < used_; ++frame)
                oscillator.advance();
    }
    planned_ = used_ = 0;
    unsettledFrames_ = runLength;
}

} // namespace QV::DSP
