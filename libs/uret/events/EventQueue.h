#pragma once

#include "uret/events/Event.h"
#include "uret/events/Json.h"
#include "uret/upload/HttpCallback.h"

#include <chrono>
#include <deque>
#include <mutex>
#include <span>

namespace qv::uret {

struct QueuedEvent {
    Json json;
    bool persistent = true;
    HttpCallback callback{}; ///< Called at most once, and possibly empty.
    /// Its name in the cache file, which holds it from when it is queued until it is accepted; empty when the file
    /// does not hold it.
    std::string cacheId{};
    /// Another program is uploading it from the cache file, so this one waits for that to end.
    bool heldElsewhere = false;
};

/// The events that wait for their upload, the super properties that each gets when it joins them, and the cache file
/// that carries them over to the next session. Any thread.
///
/// Several programs may share the cache file, each with a queue of its own. Every change of the file takes its lock
/// and reads it anew, and changes only what the queue knows of: its own events, and those that the file held when
/// the queue read it first. A persistent event goes into the file as it is queued and leaves it once it has been
/// accepted, and an upload first marks what it takes there as its own for as long as it may last, so that no other
/// program sends it too.
class EventQueue {
public:
    EventQueue();

    // Each replaces a super property of either kind with that name.
    void addSuperProperty(std::string name, PropertyValue value);
    void addDynSuperProperty(std::string name, DynamicPropertyGetter getter);

    /// The event's own properties win over super properties.
    void push(Event event, void* context, HttpCallback callback);
    /// For a persistent event that has its properties already. It waits in this queue only.
    void pushJson(Json json);

    /// Whether nothing is left that this queue could send now.
    bool empty() const;
    /// From the front. What it takes from the cache file is the batch's there for `uploadLimit`, and a little more.
    /// An event that another program is uploading stays; one that has left the file meanwhile leaves the queue too.
    std::vector<QueuedEvent> takeBatch(std::size_t maxEvents,
                                       std::chrono::milliseconds uploadLimit = std::chrono::minutes(1));
    /// For the persistent events of a batch that failed: they go back to the front, where they were, so that the queue
    /// stays oldest first, and other programs may send them again.
    void putBack(std::vector<QueuedEvent> events);
    /// Takes what the batch had in the cache file out of it, now that it has been accepted.
    void forgetUploaded(std::span<const QueuedEvent> batch);
    /// The events stay, but nobody waits for them any longer.
    std::vector<HttpCallback> takeCallbacks();

    /// Empties the queue and answers as many of the latest persistent events as the cache keeps. A session is never
    /// cut in two: it is dropped whole.
    std::vector<Json> takePersistent();

    /// Without a path or a limit there is no cache. A file that cannot be read or written is no error.
    void setCacheFile(std::filesystem::path path, std::size_t maxEvents);
    /// From now on the file is neither read nor written, as when the process exits and the libraries that write it
    /// may be gone.
    void leaveCacheAlone();
    /// Takes on what the file holds.
    void loadCache();
    /// Empties the queue into the file: what is not there yet joins it, and what this queue was sending is free for
    /// others again.
    void saveCache();

private:
    /// With the callbacks of the events that have left the cache file meanwhile.
    std::vector<QueuedEvent> takeBatch(std::size_t maxEvents, std::chrono::milliseconds uploadLimit,
                                       std::vector<HttpCallback>& unanswered);
    /// Empty when there is no cache.
    std::filesystem::path cacheFile() const;
    std::size_t maxCachedEvents() const;
    /// Under the file's lock: reads its latest events, lets `change` alter them and writes them back, keeping the
    /// bound, when `change` answers true. `change` hears whether the file was as it should be: one that is missing or
    /// damaged gives no events. False when the file could not be locked or written; it then holds what it did.
    bool changeCache(const std::function<bool(std::vector<Json>& events, bool intact)>& change) const;

    const std::string claimant_; ///< Who this queue is, in the cache file's marks.

    /// Taken before the other mutex, and held for each change of the cache file and of the order of the queue, so
    /// that the two agree.
    mutable std::mutex cacheMutex_;
    mutable std::mutex mutex_; ///< For all below.
    std::filesystem::path cacheFile_;
    std::size_t maxCachedEvents_ = 0;
    std::deque<QueuedEvent> entries_;
    PropertyMap superProperties_;
    std::map<std::string, DynamicPropertyGetter> dynamicSuperProperties_;
};

} // namespace qv::uret
