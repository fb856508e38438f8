#pragma once

#include "dsp/effect/TimeInfoListener.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace QV::DSP {

/// Hands the host's time to listeners without ever making the audio thread wait.
class TimeInfoBroadcaster {
public:
    /// Any thread. The listener hears the present values at once, and must outlive the last `dispatch`.
    void addListener(TimeInfoListener& listener);

    /// Audio thread, once per block. Tempo and position are passed on when they change; listeners of a kind that is
    /// being registered at this moment miss the change.
    void dispatch(const TimeInfo* info);

private:
    class Listeners {
    public:
        void add(TimeInfoListener& listener);
        template <typename Notify>
        void notifyUnlessBusy(Notify notify);

    private:
        std::mutex mutex_;
        std::vector<TimeInfoListener*> listeners_;
    };

    Listeners songPositionListeners_;
    Listeners tempoListeners_;
    Listeners timeInfoListeners_;
    std::atomic<double> tempo_ = 120.0;
    std::atomic<double> songPosition_ = 0.0;
    std::atomic<bool> playing_ = false;
    std::atomic<const TimeInfo*> current_ = nullptr;
};

} // namespace QV::DSP
