#pragma once

#include "uret/events/Event.h"
#include "uret/events/Json.h"
#include "uret/upload/HttpCallback.h"

#include <deque>
#include <mutex>
#include <span>

namespace qv::uret {

struct QueuedEvent {
    Json json;
    bool persistent = true;
    HttpCallback callback{};  ///< Called at most once, and possibly empty.
    bool inCacheFile = false; ///< Written there, and not yet taken out again.
};

/// The events that wait for their upload, the super properties that each gets when it joins them, and the cache file
/// that carries them over to the next session. Any thread.
class EventQueue {
public:
    // Each replaces a super property of either kind with that name.
    void addSuperProperty(std::string name, PropertyValue value);
    void addDynSuperProperty(std::string name, DynamicPropertyGetter getter);

    /// The event's own properties win over super properties.
    void push(Event event, void* context, HttpCallback callback);
    /// For a persistent event that has its properties already.
    void pushJson(Json json);

    bool empty() const;
    std::vector<QueuedEvent> takeBatch(std::size_t maxEvents);
    /// For the persistent events of a batch that failed: they go back to the front, where they were, so that the queue
    /// stays oldest first.
    void putBack(std::vector<QueuedEvent> events);
    /// After an upload, takes what the batch had in the cache file out of it, so that a session that ends without
    /// `saveCache` does not hand it on to the next one. The file then holds what is queued.
    void forgetUploaded(std::span<const QueuedEvent> batch);
    /// The events stay, but nobody waits for them any longer.
    std::vector<HttpCallback> takeCallbacks();

    /// Empties the queue and answers as many of the latest persistent events as the cache keeps. A session is never
    /// cut in two: it is dropped whole.
    std::vector<Json> takePersistent();

    /// Without a path or a limit there is no cache. A file that cannot be read or written is no error.
    void setCacheFile(std::filesystem::path path, std::size_t maxEvents);
    void loadCache();
    void saveCache();

private:
    /// Empty when there is no cache.
    std::filesystem::path cacheFile() const;
    /// The latest persistent events, which leave the queue when `taking`, and are otherwise marked as written.
    std::vector<Json> persistentEvents(bool taking);
    void writeCache(const std::vector<Json>& events) const;

    mutable std::mutex mutex_;
    std::filesystem::path cacheFile_;
    std::size_t maxCachedEvents_ = 0;
    std::deque<QueuedEvent> entries_;
    PropertyMap superProperties_;
    std::map<std::string, DynamicPropertyGetter> dynamicSuperProperties_;
};

} // namespace qv::uret
