#include "uret/events/EventQueue.h"

#include <algorithm>
#include <utility>

namespace qv::uret {
namespace {

constexpr auto wasCachedProperty = "Was cached";

std::int32_t sessionOf(const Json& event) {
    return jsonEventIntProperty(event, sessionIdProperty);
}

void dropOldest(std::vector<Json>& events, std::size_t maxEvents) {
    if (events.size() <= maxEvents) return;
    auto firstKept = events.end() - static_cast<std::ptrdiff_t>(maxEvents);
    if (const std::int32_t cutSession = sessionOf(*std::prev(firstKept)))
        firstKept = std::find_if(firstKept, events.end(), [=](const Json& e) { return sessionOf(e) != cutSession; });
    events.erase(events.begin(), firstKept);
}

} // namespace

void EventQueue::addSuperProperty(std::string name, PropertyValue value) {
    const std::scoped_lock lock(mutex_);
    dynamicSuperProperties_.erase(name);
    superProperties_.insert_or_assign(std::move(name), std::move(value));
}

void EventQueue::addDynSuperProperty(std::string name, DynamicPropertyGetter getter) {
    const std::scoped_lock lock(mutex_);
    superProperties_.erase(name);
    dynamicSuperProperties_.insert_or_assign(std::move(name), std::move(getter));
}

void EventQueue::push(Event event, void* context, HttpCallback callback) {
    const std::scoped_lock lock(mutex_);
    for (const auto& [name, value] : superProperties_)
        if (!hasEventProperty(event, name)) eventProperty(event, name) = value;
    for (const auto& [name, getter] : dynamicSuperProperties_)
        if (!hasEventProperty(event, name)) eventProperty(event, name) = getter(context);

    Json json = toJson(event.data);
    setJsonEventProperty(json, wasCachedProperty, 0U);
    entries_.push_back({std::move(json), event.persistent, std::move(callback)});
}

void EventQueue::pushJson(Json json) {
    const std::scoped_lock lock(mutex_);
    entries_.push_back({std::move(json)});
}

bool EventQueue::empty() const {
    const std::scoped_lock lock(mutex_);
    return entries_.empty();
}

std::vector<QueuedEvent> EventQueue::takeBatch(std::size_t maxEvents) {
    const std::scoped_lock lock(mutex_);
    std::vector<QueuedEvent> batch;
    for (; batch.size() < maxEvents && !entries_.empty(); entries_.pop_front())
        batch.push_back(std::move(entries_.front()));
    return batch;
}

void EventQueue::putBack(std::vector<QueuedEvent> events) {
    const std::scoped_lock lock(mutex_);
    entries_.insert(entries_.begin(), std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()));
}

void EventQueue::forgetUploaded(std::span<const QueuedEvent> batch) {
    if (std::ranges::none_of(batch, &QueuedEvent::inCacheFile) || cacheFile().empty()) return;
    writeCache(persistentEvents(false));
}

std::vector<HttpCallback> EventQueue::takeCallbacks() {
    const std::scoped_lock lock(mutex_);
    std::vector<HttpCallback> callbacks;
    for (QueuedEvent& entry : entries_)
        if (entry.callback) callbacks.push_back(std::exchange(entry.callback, nullptr));
    return callbacks;
}

std::vector<Json> EventQueue::takePersistent() {
    return persistentEvents(true);
}

std::vector<Json> EventQueue::persistentEvents(bool taking) {
    const std::scoped_lock lock(mutex_);
    std::vector<Json> events;
    for (QueuedEvent& entry : entries_) {
        if (!entry.persistent) continue;
        events.push_back(taking ? std::move(entry.json) : entry.json);
        entry.inCacheFile = true;
    }
    if (taking) entries_.clear();
    dropOldest(events, maxCachedEvents_);
    return events;
}

void EventQueue::setCacheFile(std::filesystem::path path, std::size_t maxEvents) {
    const std::scoped_lock lock(mutex_);
    cacheFile_ = std::move(path);
    maxCachedEvents_ = maxEvents;
}

std::filesystem::path EventQueue::cacheFile() const {
    const std::scoped_lock lock(mutex_);
    return maxCachedEvents_ > 0 ? cacheFile_ : std::filesystem::path();
}

void EventQueue::loadCache() {
    const auto file = cacheFile();
    if (file.empty()) return;
    try {
        // One more than it keeps: the last one dropped tells whether a session would be cut in two.
        const std::size_t maxEvents = [this] {
            const std::scoped_lock lock(mutex_);
            return maxCachedEvents_;
        }();
        std::vector<Json> events = readLatestJsonEvents(file, std::max(maxEvents, maxEvents + 1));
        dropOldest(events, maxEvents);
        const std::scoped_lock lock(mutex_);
        for (Json& event : events) {
            setJsonEventProperty(event, wasCachedProperty, 1U);
            entries_.push_back({.json = std::move(event), .inCacheFile = true});
        }
    } catch (const std::exception&) {
        // The session starts with an empty queue.
    }
}

void EventQueue::saveCache() {
    if (!cacheFile().empty()) writeCache(takePersistent());
}

void EventQueue::writeCache(const std::vector<Json>& events) const {
    try {
        writeJsonFile(cacheFile(), Json::array(events));
    } catch (const std::exception&) {
        // The events are lost, or what the file held before stays.
    }
}

} // namespace qv::uret
