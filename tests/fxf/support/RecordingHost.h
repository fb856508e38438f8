#pragma once

#include "ab/instrument/InterfaceBase.h"

#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace QV::TEST {

/// A host interface without an instrument that notes what it is told, from any thread.
class RecordingHost : public AB::InterfaceBase {
public:
    using Calls = std::vector<std::string>;

    RecordingHost() : InterfaceBase(2, 2) {}

    /// What has been heard since the last time, such as "begin 2", "set 2", "end 2", "program" and "display".
    Calls takeCalls() {
        if (takeDisplayUpdate()) note("display");
        const std::lock_guard lock(mutex_);
        return std::exchange(calls_, {});
    }
    float lastValue() const { return lastValue_; }
    /// Of that host index; NaN before the first.
    float lastValueOf(std::int32_t index) {
        const std::lock_guard lock(mutex_);
        const auto found = lastValues_.find(index);
        return found != lastValues_.end() ? found->second : NAN;
    }

    void beginEdit(std::int32_t index, AB::ParameterSource) override { note("begin " + std::to_string(index)); }
    void endEdit(std::int32_t index, AB::ParameterSource) override { note("end " + std::to_string(index)); }
    void parameterChanged(std::int32_t index, float value, AB::ParameterSource) override {
        lastValue_ = value;
        note("set " + std::to_string(index), {{index, value}});
    }
    void programChanged() override { note("program"); }
    void latencyChanged() override { note("latency"); }
    void sendMidiEvent(std::int32_t, const AB::MidiMessage&) override { note("midi"); }

private:
    AB::TransportInfo getHostTime() override { return {}; }
    bool isHostOffline() override { return false; }

    void note(std::string call, std::optional<std::pair<std::int32_t, float>> value = {}) {
        const std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
        if (value) lastValues_[value->first] = value->second;
    }

    std::mutex mutex_;
    Calls calls_;
    std::map<std::int32_t, float> lastValues_;
    std::atomic<float> lastValue_ = 0;
};

} // namespace QV::TEST
