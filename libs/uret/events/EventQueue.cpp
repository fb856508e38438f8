/*
 * Keeps events in memory in the order they are to be sent and mirrors the persistent ones in a
 * JSON file that several processes may share. An event gets its super properties in `push`, is
 * marked in the file and handed out by `takeBatch`, and then leaves the file through
 * `forgetUploaded` or returns to the front through `putBack`. An id links the queue's entry with
 * its copy in the file. File changes go through `changeCache`, which briefly takes `mutex_`
 * itself, so its callers hold `cacheMutex_` but must have released `mutex_`.
 */
#include "uret/events/EventQueue.h"

#include "gp/storage/ReplacementLock.h"
#include "gp/storage/WholeFile.h"
#include "gp/values/Uuid.h"

#include <algorithm>
#include <set>
#include <utility>

namespace qv::uret {
namespace {

namespace GP = QV::GP;
using SystemClock = std::chrono::system_clock;

// 0 for an event queued in this session, 1 for one that was loaded from the cache file.
constexpr auto wasCachedProperty = "Was cached";

// Members of an event in the cache file beside its name and properties, which are never uploaded. The last release
// wrote events without them, and reads events with them as it always did.
constexpr auto cacheIdKey = "cache id";
/// Who uploads it, and until when the mark holds: a program that ends during an upload leaves it behind.
constexpr auto uploadKey = "uploading";
constexpr auto uploaderKey = "by";
constexpr auto untilKey = "until";

/// Other programs hold the file for one read and one write.
constexpr std::chrono::seconds cacheLockPatience{2};
/// Beyond the upload's limit: for the wait for the file's lock after it, and for clocks that are set meanwhile.
constexpr std::chrono::minutes uploadMarkMargin{1};

std::int32_t sessionOf(const Json& event) {
    return jsonEventIntProperty(event, sessionIdProperty);
}

// Cuts at the limit, then moves the cut on to the end of the session it went through. With
// sessions 1, 1, 2, 2, 2 and a limit of 4 the cut falls after the first event, so the second goes
// too and three stay. Session 0 means that an event has no id; such events are cut exactly at the
// limit.
void dropOldest(std::vector<Json>& events, std::size_t maxEvents) {
    if (events.size() <= maxEvents) return;
    auto firstKept = events.end() - static_cast<std::ptrdiff_t>(maxEvents);
    if (const std::int32_t cutSession = sessionOf(*std::prev(firstKept)))
        firstKept = std::find_if(firstKept, events.end(), [=](const Json& e) { return sessionOf(e) != cutSession; });
    events.erase(events.begin(), firstKept);
}

std::string newCacheId() {
    return GP::uuidToString(GP::sharedRandomGenerator());
}

// Empty for an event without an id, which no entry of the queue can then refer to.
std::string cacheIdOf(const Json& stored) {
    return stored.has_string_field(cacheIdKey) ? stored.at(cacheIdKey).as_string() : std::string();
}

/// As the queue holds it, and as it is uploaded.
Json withoutCacheMembers(Json stored) {
    for (const auto* key : {cacheIdKey, uploadKey})
        if (stored.has_field(key)) stored.erase(key);
    return stored;
}

std::int64_t secondsSinceEpoch(SystemClock::time_point time) {
    return std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
}

bool isMarkedBy(const Json& stored, const std::string& claimant) {
    if (!stored.has_object_field(uploadKey)) return false;
    const Json& mark = stored.at(uploadKey);
    return mark.has_string_field(uploaderKey) && mark.at(uploaderKey).as_string() == claimant;
}

// A mark without a whole number as its end, or whose end has been reached, no longer holds the
// event: with an end of 1000 it is free from second 1000 on.
bool isUploadedByAnother(const Json& stored, const std::string& claimant, SystemClock::time_point now) {
    if (!stored.has_object_field(uploadKey) || isMarkedBy(stored, claimant)) return false;
    const Json& mark = stored.at(uploadKey);
    return mark.has_number_field(untilKey) && mark.at(untilKey).is_integer() &&
           mark.at(untilKey).as_number().to_int64() > secondsSinceEpoch(now);
}

// Lifts every mark of this claimant, whichever batch it was set for.
void releaseUploads(std::vector<Json>& events, const std::string& claimant) {
    for (Json& stored : events)
        if (isMarkedBy(stored, claimant)) stored.erase(uploadKey);
}

} // namespace

// A new name for each queue, so marks left by an earlier run of the same program count as
// another's until they run out.
EventQueue::EventQueue() : claimant_(GP::uuidToString(GP::generateRandomUuid())) {}

void EventQueue::addSuperProperty(std::string name, PropertyValue value) {
    const std::scoped_lock lock(mutex_);
    // Before the insertion, which moves the name away.
    dynamicSuperProperties_.erase(name);
    superProperties_.insert_or_assign(std::move(name), std::move(value));
}

void EventQueue::addDynSuperProperty(std::string name, DynamicPropertyGetter getter) {
    const std::scoped_lock lock(mutex_);
    superProperties_.erase(name);
    dynamicSuperProperties_.insert_or_assign(std::move(name), std::move(getter));
}

// `cacheMutex_` is held to the end, so that events join the file and the queue in the same order.
// `mutex_` is given up in between, because `changeCache` takes it as well.
void EventQueue::push(Event event, void* context, HttpCallback callback) {
    const std::scoped_lock cacheLock(cacheMutex_);
    QueuedEvent entry{.json = {}, .persistent = event.persistent, .callback = std::move(callback)};
    {
        // The getters run under both mutexes, so a getter must not call this queue.
        const std::scoped_lock lock(mutex_);
        for (const auto& [name, value] : superProperties_)
            if (!hasEventProperty(event, name)) eventProperty(event, name) = value;
        for (const auto& [name, getter] : dynamicSuperProperties_)
            if (!hasEventProperty(event, name)) eventProperty(event, name) = getter(context);
    }
    entry.json = toJson(event.data);
    setJsonEventProperty(entry.json, wasCachedProperty, 0U);

    // At once, so that it is not lost with a process that ends without a word.
    if (entry.persistent && !cacheFile().empty()) {
        Json stored = entry.json;
        const std::string id = newCacheId();
        stored[cacheIdKey] = Json::string(id);
        // When this fails the entry keeps an empty id: it waits in memory alone, and `saveCache`
        // tries to write it once more.
        if (changeCache([&](std::vector<Json>& events, bool) {
                events.push_back(std::move(stored));
                return true;
            }))
            entry.cacheId = id;
    }
    const std::scoped_lock lock(mutex_);
    entries_.push_back(std::move(entry));
}

void EventQueue::pushJson(Json json) {
    const std::scoped_lock cacheLock(cacheMutex_);
    const std::scoped_lock lock(mutex_);
    entries_.push_back({std::move(json)});
}

bool EventQueue::empty() const {
    const std::scoped_lock lock(mutex_);
    // Also true for a queue without entries. The flag dates from the last `takeBatch` that looked
    // at the entry.
    return std::ranges::all_of(entries_, &QueuedEvent::heldElsewhere);
}

std::vector<QueuedEvent> EventQueue::takeBatch(std::size_t maxEvents, std::chrono::milliseconds uploadLimit) {
    std::vector<HttpCallback> unanswered;
    std::vector<QueuedEvent> batch = takeBatch(maxEvents, uploadLimit, unanswered);
    // Outside the locks: a callback may queue an event.
    for (const HttpCallback& callback : unanswered)
        callback(false, "Another program has sent it, or the cache had no room for it");
    return batch;
}

std::vector<QueuedEvent> EventQueue::takeBatch(std::size_t maxEvents, std::chrono::milliseconds uploadLimit,
                                               std::vector<HttpCallback>& unanswered) {
    // Held throughout, since the plan below refers to entries by index: whatever adds, removes or
    // reorders entries needs this mutex, even while `mutex_` is free.
    const std::scoped_lock cacheLock(cacheMutex_);
    std::vector<std::string> ids;
    {
        const std::scoped_lock lock(mutex_);
        for (const QueuedEvent& entry : entries_)
            ids.push_back(entry.cacheId);
    }

    const auto entryAt = [this](std::size_t i) {
        const std::scoped_lock lock(mutex_);
        return std::pair(entries_[i].json, entries_[i].heldElsewhere);
    };

    // What becomes of each entry, in the order of the queue. Entries that are not looked at stay as they are.
    enum class Fate { Stays, Taken, Held, Gone };
    std::vector<Fate> fates(ids.size(), Fate::Stays);
    std::size_t taken = 0;
    // Only taken events count towards the limit. With a limit of 2 and the fates Held, Taken,
    // Gone, Taken, the fourth entry fills the batch and a fifth is not looked at.
    const auto planFromTheFront = [&](const std::function<Fate(std::size_t i)>& cachedFate) {
        for (std::size_t i = 0; i < ids.size() && taken < maxEvents; ++i) {
            fates[i] = ids[i].empty() ? Fate::Taken : cachedFate(i);
            taken += fates[i] == Fate::Taken;
        }
    };
    // The file is locked and read only when at least one entry is stored there.
    if (std::ranges::any_of(ids, [](const std::string& id) { return !id.empty(); })) {
        const auto now = SystemClock::now();
        // With an upload limit of 30 seconds the mark holds for 90.
        const std::int64_t until = secondsSinceEpoch(now + uploadLimit + uploadMarkMargin);
        const Json mark = Json::object(
            {{uploaderKey, Json::string(claimant_)}, {untilKey, Json::number(static_cast<int64_t>(until))}});
        const bool marked = changeCache([&](std::vector<Json>& events, bool intact) {
            // Indices rather than pointers, because restoring an event below appends to the vector
            // and may move its elements.
            std::map<std::string, std::size_t> stored;
            for (std::size_t i = 0; i < events.size(); ++i)
                if (std::string id = cacheIdOf(events[i]); !id.empty()) stored.emplace(std::move(id), i);
            planFromTheFront([&](std::size_t i) {
                const auto found = stored.find(ids[i]);
                if (found == stored.end()) {
                    // Accepted from another program's queue, or dropped to keep the bound.
                    if (intact) return Fate::Gone;
                    // The file was damaged or removed: the queue makes it anew with what it knows of, and leaves
                    // what another program was sending to that one still.
                    auto [json, held] = entryAt(i);
                    Json& restored = events.emplace_back(std::move(json));
                    restored[cacheIdKey] = Json::string(ids[i]);
                    if (held) return Fate::Held;
                    restored[uploadKey] = mark;
                    return Fate::Taken;
                }
                Json& event = events[found->second];
                if (isUploadedByAnother(event, claimant_, now)) return Fate::Held;
                // This also renews a mark that this queue already had, and takes over one that has
                // run out.
                event[uploadKey] = mark;
                return Fate::Taken;
            });
            return true;
        });
        // The plan may have been made and the write have failed after it, so its fates are void:
        // the marks never reached the file. Entries without an id need no mark and are still
        // taken; the others count as held, so that `empty` does not report them as ready to send.
        if (!marked) {
            // Nothing in the file may go out unmarked. A later event tries again.
            std::ranges::fill(fates, Fate::Stays);
            taken = 0;
            planFromTheFront([](std::size_t) { return Fate::Held; });
        }
    } else {
        // No entry has an id here, so the empty function is never called.
        planFromTheFront({});
    }

    std::vector<QueuedEvent> batch;
    {
        // Carries the plan out in one pass. What stays keeps its order, and the taken entries move
        // out with their callbacks.
        const std::scoped_lock lock(mutex_);
        std::deque<QueuedEvent> staying;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            QueuedEvent& entry = entries_[i];
            const Fate fate = i < fates.size() ? fates[i] : Fate::Stays;
            if (fate == Fate::Taken) {
                entry.heldElsewhere = false;
                batch.push_back(std::move(entry));
                continue;
            }
            if (fate == Fate::Gone) {
                // Handed to the caller, since both mutexes are still held here.
                if (entry.callback) unanswered.push_back(std::move(entry.callback));
                continue;
            }
            // An entry that was not looked at keeps the flag from an earlier batch.
            if (fate != Fate::Stays) entry.heldElsewhere = fate == Fate::Held;
            staying.push_back(std::move(entry));
        }
        entries_ = std::move(staying);
    }
    return batch;
}

// The marks are lifted before the events are queued again, and all marks of this queue are, so no
// other batch of it may be under way. If the file cannot be changed, the marks simply run out.
void EventQueue::putBack(std::vector<QueuedEvent> events) {
    const std::scoped_lock cacheLock(cacheMutex_);
    if (std::ranges::any_of(events, [](const QueuedEvent& entry) { return !entry.cacheId.empty(); })) {
        changeCache([&](std::vector<Json>& stored, bool) {
            releaseUploads(stored, claimant_);
            return true;
        });
    }
    const std::scoped_lock lock(mutex_);
    // In the batch's own order, ahead of events queued meanwhile. Ids and callbacks come back with
    // them.
    entries_.insert(entries_.begin(), std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()));
}

void EventQueue::forgetUploaded(std::span<const QueuedEvent> batch) {
    // Empty ids stay out of the set; otherwise it would match every event in the file that has no
    // id.
    std::set<std::string> uploaded;
    for (const QueuedEvent& entry : batch)
        if (!entry.cacheId.empty()) uploaded.insert(entry.cacheId);
    if (uploaded.empty()) return;
    const std::scoped_lock cacheLock(cacheMutex_);
    changeCache([&](std::vector<Json>& events, bool) {
        std::erase_if(events, [&](const Json& event) { return uploaded.contains(cacheIdOf(event)); });
        return true;
    });
}

std::vector<HttpCallback> EventQueue::takeCallbacks() {
    const std::scoped_lock lock(mutex_);
    std::vector<HttpCallback> callbacks;
    // The exchange empties the entry's callback, so a later upload of the same event cannot call
    // it again.
    for (QueuedEvent& entry : entries_)
        if (entry.callback) callbacks.push_back(std::exchange(entry.callback, nullptr));
    return callbacks;
}

// Works on the queue alone and leaves the cache file as it is. Callbacks still in the queue are
// destroyed without a call.
std::vector<Json> EventQueue::takePersistent() {
    const std::scoped_lock cacheLock(cacheMutex_);
    const std::scoped_lock lock(mutex_);
    std::vector<Json> events;
    for (QueuedEvent& entry : entries_)
        if (entry.persistent) events.push_back(std::move(entry.json));
    entries_.clear();
    dropOldest(events, maxCachedEvents_);
    return events;
}

void EventQueue::setCacheFile(std::filesystem::path path, std::size_t maxEvents) {
    const std::scoped_lock lock(mutex_);
    cacheFile_ = std::move(path);
    maxCachedEvents_ = maxEvents;
}

void EventQueue::leaveCacheAlone() {
    // Waits for a change of the file that is under way; later ones find an empty path and do
    // nothing.
    const std::scoped_lock cacheLock(cacheMutex_);
    const std::scoped_lock lock(mutex_);
    cacheFile_.clear();
}

std::filesystem::path EventQueue::cacheFile() const {
    const std::scoped_lock lock(mutex_);
    // A limit of 0 gives an empty path too, so callers need to test only the path. It takes
    // `mutex_`, so nobody may call it while holding that.
    return maxCachedEvents_ > 0 ? cacheFile_ : std::filesystem::path();
}

std::size_t EventQueue::maxCachedEvents() const {
    const std::scoped_lock lock(mutex_);
    return maxCachedEvents_;
}

// Belongs before the first `push`: a persistent event queued earlier may be in the file already
// and would be queued a second time.
void EventQueue::loadCache() {
    if (cacheFile().empty()) return;
    const std::scoped_lock cacheLock(cacheMutex_);
    std::vector<Json> loaded;
    changeCache([&](std::vector<Json>& events, bool) {
        bool named = false;
        for (Json& event : events) {
            // As the last release wrote it.
            if (cacheIdOf(event).empty()) {
                event[cacheIdKey] = Json::string(newCacheId());
                named = true;
            }
            loaded.push_back(event);
        }
        // The file is written back only if an event was given an id. Without one, an event could
        // be neither marked nor removed later.
        return named;
    });
    const std::scoped_lock lock(mutex_);
    for (const Json& stored : loaded) {
        QueuedEvent entry{.json = withoutCacheMembers(stored), .cacheId = cacheIdOf(stored)};
        // Changes the queue's copy only; the file keeps the value it had.
        setJsonEventProperty(entry.json, wasCachedProperty, 1U);
        entries_.push_back(std::move(entry));
    }
}

// Events that are not persistent are dropped, and callbacks are destroyed without a call, so those
// that need an answer have to be fetched with `takeCallbacks` first.
void EventQueue::saveCache() {
    if (cacheFile().empty()) return;
    const std::scoped_lock cacheLock(cacheMutex_);
    std::vector<Json> unwritten;
    {
        const std::scoped_lock lock(mutex_);
        for (QueuedEvent& entry : entries_) {
            // An entry with an id was stored when it was queued or loaded, so writing it here
            // would double it.
            if (!entry.persistent || !entry.cacheId.empty()) continue;
            Json& stored = unwritten.emplace_back(std::move(entry.json));
            stored[cacheIdKey] = Json::string(newCacheId());
        }
        entries_.clear();
    }
    changeCache([&](std::vector<Json>& events, bool) {
        releaseUploads(events, claimant_);
        std::ranges::move(unwritten, std::back_inserter(events));
        return true;
    });
}

// Path and limit are copied first, so `mutex_` is free while the file is locked, read and written,
// and `change` may take it.
bool EventQueue::changeCache(const std::function<bool(std::vector<Json>& events, bool intact)>& change) const {
    const auto file = cacheFile();
    const std::size_t maxEvents = maxCachedEvents();
    if (file.empty()) return false;
    try {
        const auto attempt = GP::ReplacementLock::acquire(file, cacheLockPatience);
        if (!attempt.lock) return false;
        std::vector<Json> events;
        bool intact = true;
        // The larger of the two numbers guards against overflow: for the greatest `std::size_t`,
        // adding one gives 0, and the limit itself is used.
        try {
            // One more than it keeps: the last one dropped tells whether a session would be cut in two.
            events = readLatestJsonEvents(file, std::max(maxEvents, maxEvents + 1));
        } catch (const std::exception&) {
            // Made anew. The file that the reporter's folder gets first is empty, and holds no events.
            intact = GP::readWholeFile(file).value_or("x").find_first_not_of(" \t\r\n") == std::string::npos;
        }
        // Removes the extra event before `change` sees the list. With a limit of 3 and sessions 5,
        // 5, 6, 6 the cut goes through session 5, and 6, 6 remain.
        dropOldest(events, maxEvents);
        if (!change(events, intact)) return true;
        // Once more, because `change` may have added events.
        dropOldest(events, maxEvents);
        return GP::replaceFile(file, Json::array(std::move(events)).serialize());
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace qv::uret
