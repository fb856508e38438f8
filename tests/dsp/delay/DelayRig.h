#pragma once

#include "dsp/delay/FXFDelay.h"
#include "support/Signals.h"

#include <memory>
#include <vector>

namespace QV::TEST {

struct Setting {
    DSP::DelayParam param;
    float value;
};

using Settings = std::vector<Setting>;

struct Stereo {
    Signal left;
    Signal right;
};

/// An active delay core, driven as the framework drives it: denormals flushed, and a control tick every 128 frames.
/// It starts as the product does, but fully wet and with every value neutral: Modern, 500 ms, no feedback.
class DelayRig {
public:
    static constexpr int controlBlock = 128;

    /// The settings are made while the core is still inactive.
    explicit DelayRig(const Settings& settings = {}, float sampleRate = 48000);

    DSP::FXFDelay& core() { return *core_; }
    void set(const Settings& settings);
    float get(DSP::DelayParam param) const { return core_->getParameter(param); }

    /// In place, in calls of at most `blockSize` frames.
    void process(std::span<float> left, std::span<float> right, int blockSize = controlBlock);
    Stereo play(Stereo signal, int blockSize = controlBlock);
    Stereo play(const Signal& mono) { return play({mono, mono}); }
    Stereo rest(std::size_t frames) { return play(Signal(frames)); }

private:
    std::unique_ptr<DSP::FXFDelay> core_;
    int framesToTick_ = controlBlock;
};

/// The first settings, then the second.
inline Settings operator+(Settings first, const Settings& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

inline std::span<const float> slice(const Signal& signal, std::size_t begin, std::size_t end) {
    return std::span(signal).subspan(begin, end - begin);
}

/// The value of a time parameter in free mode.
constexpr float freeTime(float ms) {
    return ms / 2000;
}

/// The value of a feedback parameter.
constexpr float loopGain(float gain) {
    return gain / 1.2f;
}

} // namespace QV::TEST
