#pragma once

#include <cstdint>

namespace QV::FXPLUGIN {

/// A block of signal processing with numbered parameters. Nothing in a core locks: one thread drives it at a time.
/// Only construction and `prepare` allocate. The defaults describe a stereo core that ignores the host's time.
class IDSPCore {
public:
    virtual ~IDSPCore() = default;

    virtual bool init() = 0;
    /// Frees what `init` and `prepare` acquired.
    virtual void release() {}
    /// `blockSize` is the number of frames between two control ticks, and the most that one `process` gets.
    virtual bool prepare(float sampleRate, int blockSize) = 0;

    /// An active core ramps parameter changes; an inactive one applies them at once.
    virtual void activate() = 0;
    virtual void deactivate() = 0;
    /// Clears the audio state.
    virtual void reset() = 0;

    /// `inputs` and `outputs` may be the same channels.
    virtual void process(const float* const* inputs, float* const* outputs, int frames) = 0;
    virtual void controlTick() = 0;

    virtual int getNumInputs() const { return 2; }
    virtual int getNumOutputs() const { return 2; }
    virtual bool reservedQuery() const { return false; }

    /// Values are clamped to 0..1. Non-finite values and unknown ids are ignored; unknown ids read 0.
    virtual void setParameter(std::uint32_t id, float value) = 0;
    virtual float getParameter(std::uint32_t id) const = 0;

    virtual bool wantsTempo() const { return false; }
    virtual void setTempo(double /*bpm*/) {}
    virtual bool wantsSongPosition() const { return false; }
    virtual void setSongPosition(double /*quarterNotes*/, bool /*playing*/) {}
};

} // namespace QV::FXPLUGIN
