#pragma once

#include "ab/clock/TransportInfo.h"

namespace QV::AB {

/// Musical time as an instrument sees it during a block. Audio thread.
class Transport {
public:
    explicit Transport(float tempo) : tempo_(tempo) {}
    virtual ~Transport() = default;

    virtual void onSampleRateChanged() {}

    float tempo() const { return tempo_; }
    std::int32_t numerator() const { return numerator_; }
    std::int32_t denominator() const { return denominator_; }

    /// Whether the clock follows a playing transport.
    bool valid() const { return valid_; }
    bool looping() const { return looping_; }

    const MusicalPosition& position() const { return position_; }

    /// Where the block would end without a loop.
    const MusicalPosition& endPosition() const { return endPosition_; }
    const MusicalPosition& barStart() const { return barStart_; }
    const MusicalPosition& loopStart() const { return loopStart_; }
    const MusicalPosition& loopEnd() const { return loopEnd_; }

protected:
    float tempo_;
    std::int32_t numerator_ = 4;
    std::int32_t denominator_ = 4;
    bool valid_ = false;
    bool looping_ = false;
    MusicalPosition position_;
    MusicalPosition endPosition_;
    MusicalPosition barStart_;
    MusicalPosition loopStart_;
    MusicalPosition loopEnd_;
    std::uint32_t frames_ = 0;
};

} // namespace QV::AB
