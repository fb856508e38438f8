#pragma once

#include "dsp/effect/TimeInfo.h"

namespace QV::DSP {

class TimeInfoListener {
public:
    static constexpr int tempoFlag = 1 << 0;
    static constexpr int songPositionFlag = 1 << 1;
    static constexpr int timeInfoFlag = 1 << 2;

    virtual ~TimeInfoListener() = default;

    /// Which of the three calls below the listener wants. Asked once, when it is registered.
    virtual int getTimeInfoFlags() const { return 0; }
    virtual void setTempo(double /*bpm*/) {}
    virtual void setSongPosition(double /*quarterNotes*/, bool /*playing*/) {}
    virtual void setTimeInfo(const TimeInfo* /*info*/) {}
};

} // namespace QV::DSP
