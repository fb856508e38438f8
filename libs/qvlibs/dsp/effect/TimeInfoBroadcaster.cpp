#include "dsp/effect/TimeInfoBroadcaster.h"

#include <cmath>

namespace QV::DSP {

namespace {

constexpr auto relaxed = std::memory_order_relaxed;

bool storeIfChanged(std::atomic<double>& stored, double value) {
    constexpr double smallestChange = 1e-15f;
    const bool changed = std::abs(value - stored.load(relaxed)) > smallestChange;
    if (changed) stored.store(value, relaxed);
    return changed;
}

} // namespace

void TimeInfoBroadcaster::Listeners::add(TimeInfoListener& listener) {
    const std::lock_guard lock(mutex_);
    listeners_.push_back(&listener);
}

template <typename Notify>
void TimeInfoBroadcaster::Listeners::notifyUnlessBusy(Notify notify) {
    const std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock) return;
    for (TimeInfoListener* listener : listeners_)
        notify(*listener);
}

void TimeInfoBroadcaster::addListener(TimeInfoListener& listener) {
    const int wanted = listener.getTimeInfoFlags();
    if (wanted & TimeInfoListener::tempoFlag) {
        listener.setTempo(tempo_);
        tempoListeners_.add(listener);
    }
    if (wanted & TimeInfoListener::songPositionFlag) {
        listener.setSongPosition(songPosition_, playing_);
        songPositionListeners_.add(listener);
    }
    if (wanted & TimeInfoListener::timeInfoFlag) {
        listener.setTimeInfo(current_);
        timeInfoListeners_.add(listener);
    }
}

void TimeInfoBroadcaster::dispatch(const TimeInfo* info) {
    if (!info) return;
    const bool playing = (info->flags & TimeInfo::playingFlag) != 0;
    playing_.store(playing, relaxed);
    current_.store(info, std::memory_order_release);

    if (storeIfChanged(tempo_, info->tempo))
        tempoListeners_.notifyUnlessBusy([&](TimeInfoListener& listener) { listener.setTempo(info->tempo); });
    if (storeIfChanged(songPosition_, info->songPosition)) {
        songPositionListeners_.notifyUnlessBusy(
            [&](TimeInfoListener& listener) { listener.setSongPosition(info->songPosition, playing); });
    }
    timeInfoListeners_.notifyUnlessBusy([&](TimeInfoListener& listener) { listener.setTimeInfo(info); });

    current_.store(nullptr, relaxed);
}

} // namespace QV::DSP
