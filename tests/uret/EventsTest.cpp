/*
 * Checks how analytics events are built, queued, cached in a file and turned into a request. A
 * queue adds its super properties when an event is pushed, and takeBatch() hands events out for
 * upload. With a cache file, persistent events stay in the file during their upload, marked with
 * who sends them and until when, so that several programs can share it. A batch then ends in
 * forgetUploaded(), which removes its events, or in putBack(), which frees them for the next
 * taker. The helpers reduce events to names or session numbers for comparison.
 */
#include "support/Files.h"
#include "uret/events/EventQueue.h"
#include "uret/upload/Requests.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>

namespace qv::uret {
namespace {

using namespace QV::TEST;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::Not;
using testing::StrEq;
using testing::ThrowsMessage;

// The properties are pasted in as they are, so they have to be valid JSON.
Json eventWith(const std::string& properties) {
    return Json::parse(R"({"event":"E","properties":)" + properties + "}");
}

std::string takeProperties(EventQueue& queue) {
    return queue.takeBatch(1).at(0).json.at("properties").serialize();
}

TEST(PropertyValue, BecomesJson) {
    // JSON has no NaN or infinity, so both become null. Bytes that are no valid UTF-8, such as a
    // lone FF or a C3 with nothing after it, are dropped from values and keys, and the keys come
    // out sorted.
    const std::pair<PropertyValue, std::string> cases[] = {
        {{}, "null"},
        {-7, "-7"},
        {std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
        {0.0, "0"},
        {1.5, "1.5"},
        {std::nan(""), "null"},
        {-std::numeric_limits<double>::infinity(), "null"},
        {"a\xFF\"é", R"("a\"é")"},
        {PropertyList(), "[]"},
        {PropertyMap(), "{}"},
        {PropertyMap{{"b\xC3", PropertyList{1, "x"}}, {"a", PropertyMap{{"c", {}}}}},
         R"({"a":{"c":null},"b":[1,"x"]})"},
    };
    for (const auto& [value, json] : cases)
        EXPECT_EQ(toJson(value).serialize(), json);
}

TEST(JsonEvent, NeedsANameAndProperties) {
    for (const char* text : {"[]", "7", R"({"properties":{}})", R"({"event":"","properties":{"n":1}})",
                             R"({"event":1,"properties":{}})", R"({"event":"E","properties":[]})"}) {
        Json json = Json::parse(text);
        // What is no proper event is refused and left exactly as it was, even where there is a
        // property "n" to change.
        EXPECT_FALSE(setJsonEventProperty(json, "n", 2)) << text;
        removeJsonEventProperty(json, "n");
        EXPECT_FALSE(jsonEventProperty(json, "n"));
        EXPECT_EQ(json.serialize(), text);
    }

    Json json = eventWith(R"({"a":1,"b":2})");
    EXPECT_TRUE(setJsonEventProperty(json, "a", "new"));
    removeJsonEventProperty(json, "b");
    removeJsonEventProperty(json, "absent");
    EXPECT_EQ(json, eventWith(R"({"a":"new"})"));
}

TEST(JsonEvent, GivesTheLowBitsOfIntegersOnly) {
    // Integers are cut to 32 bits: 4294967295 has all of them set and reads as -1, and 4294967298
    // is 2^32 + 2 and reads as 2. A number with a decimal point gives 0 even if it is whole.
    const std::pair<std::string, int> cases[] = {{"7", 7},   {"-7", -7}, {"4294967295", -1}, {"4294967298", 2},
                                                 {"7.9", 0}, {"7.0", 0}, {R"("7")", 0}};
    for (const auto& [text, number] : cases)
        EXPECT_EQ(jsonEventIntProperty(eventWith(R"({"n":)" + text + "}"), "n"), number) << text;
}

TEST(JsonFile, SaysWhatIsWrong) {
    const TemporaryFolder folder;
    const std::string file = folder / "a.json";
    EXPECT_THAT([&] { readJsonFile(file); },
                ThrowsMessage<std::invalid_argument>(StrEq("file: " + file + " does not exist.")));
    writeFile(file, "");
    EXPECT_THAT([&] { readJsonFile(file); },
                ThrowsMessage<std::runtime_error>(StrEq("stream: contains invalid data.")));
    EXPECT_THAT([] { writeJsonFile("/tmp/", Json()); },
                ThrowsMessage<std::invalid_argument>(StrEq("/tmp/ is not a valid filename.")));
}

TEST(RequestBody, IsTheBatchWithItsTokenAsBase64) {
    const QueuedEvent batch[] = {{eventWith("{}")}};
    // [{"event":"E","properties":{"token":"t"}}]
    EXPECT_EQ(buildRequestBody(batch, "t"), "ip=1&data=W3siZXZlbnQiOiJFIiwicHJvcGVydGllcyI6eyJ0b2tlbiI6InQifX1d");
}

TEST(EventQueue, AddsTheSuperPropertiesOfTheMomentUnderTheEventsOwn) {
    EventQueue queue;
    // For each name the last registration wins, whether it is a value or a function. So "dynamic"
    // becomes the function's 4 and "static" the plain 3.
    queue.addSuperProperty("own", 1);
    queue.addSuperProperty("twice", 1);
    queue.addSuperProperty("twice", 2);
    queue.addSuperProperty("dynamic", "stale");
    queue.addDynSuperProperty("dynamic", [](void* context) { return *static_cast<int*>(context); });
    queue.addDynSuperProperty("static", [](void*) { return "stale"; });
    queue.addSuperProperty("static", 3);

    Event event("E", true);
    eventProperty(event, "own") = "kept";
    int context = 4;
    // The context reaches the functions of dynamic properties. Properties are fixed here, which is
    // why "late" is missing from the event.
    queue.push(event, &context, {});
    queue.addSuperProperty("late", 5);
    EXPECT_EQ(takeProperties(queue), R"({"Was cached":0,"dynamic":4,"own":"kept","static":3,"twice":2})");
    EXPECT_TRUE(queue.empty());
}

TEST(EventCache, CarriesPersistentEventsOverAndSkipsWhatIsNoEvent) {
    const TemporaryFolder folder;
    EventQueue first;
    first.setCacheFile(folder / "cache", 10);
    first.addSuperProperty("run", 1);
    first.push(Event("Fleeting", false), nullptr, {});
    first.push(Event("E", true), nullptr, {});
    first.saveCache();
    const std::string saved = readFile(folder / "cache");
    // The id differs from run to run, so just its form is checked. The event that is not
    // persistent is not written.
    EXPECT_THAT(
        saved,
        MatchesRegex(R"(\[\{"cache id":"[-0-9a-f]{36}","event":"E","properties":\{"Was cached":0,"run":1\}\}\])"));

    EventQueue second;
    second.setCacheFile(folder / "cache", 10);
    second.addSuperProperty("run", 2);
    // An object instead of an array, a file cut off in the middle, and brackets nested so deeply
    // that a parser recursing without a limit could exhaust the stack.
    for (const std::string& damaged : {std::string("{}"), saved.substr(0, 20), std::string(100'000, '[')}) {
        writeFile(folder / "cache", damaged);
        second.loadCache();
        EXPECT_TRUE(second.empty());
    }
    // Dropping the saved array's opening bracket lets two elements that are no events go in front.
    // They are skipped one by one, and the good event still loads. It keeps the "run" of the queue
    // that saved it.
    writeFile(folder / "cache", R"([7,{"event":""},)" + saved.substr(1));
    second.loadCache();
    EXPECT_EQ(takeProperties(second), R"({"Was cached":1,"run":1})");
    EXPECT_TRUE(second.empty());
}

/// The sessions of the events in the queue, oldest first.
std::vector<int> sessionsIn(std::vector<Json> events) {
    std::vector<int> sessions;
    for (const Json& event : events)
        sessions.push_back(jsonEventIntProperty(event, "Session ID"));
    return sessions;
}

std::vector<Json> takeAll(EventQueue& queue) {
    std::vector<Json> events;
    for (QueuedEvent& entry : queue.takeBatch(std::numeric_limits<std::size_t>::max()))
        events.push_back(std::move(entry.json));
    return events;
}

/// A cache file as one that was edited by hand might be: what comes before the events is there as it is.
void writeCache(const std::filesystem::path& file, const std::string& front, const std::vector<int>& sessions) {
    std::string text = "[" + front;
    for (const int session : sessions)
        // Brackets, braces, commas and escaped quotes in a string, which would end an element outside one.
        text += eventWith(R"({"Session ID":)" + std::to_string(session) + R"(,"text":"\"],[{\\"})").serialize() + ",\n";
    // Turns the last separator into the end of the array, with blanks around the bracket that a
    // reader has to skip. There must be at least one session for that.
    text.replace(text.size() - 2, 2, " ] \n");
    writeFile(file, text);
}

TEST(EventCache, KeepsTheLatestWholeSessionsBothWhenItWritesAndWhenItReads) {
    const TemporaryFolder folder;
    // At most 3 events are kept. A session that the limit cuts is dropped whole, so 1, 1, 1, 2, 1
    // leaves 1, 2, 1 and then 2, 1. Four events of one session leave nothing. Session 0 does not
    // count as a session, so its events may be cut apart.
    const std::pair<std::vector<int>, std::vector<int>> cases[] = {
        {{1, 1, 2}, {1, 1, 2}}, {{1, 2, 2, 3}, {2, 2, 3}}, {{1, 1, 1, 2, 1}, {2, 1}},
        {{1, 1, 1, 1}, {}},     {{0, 0, 0, 2}, {0, 0, 2}},
    };
    for (const auto& [sessions, expected] : cases) {
        EventQueue queue;
        queue.setCacheFile(folder / "cache", 3);
        for (const int session : sessions)
            queue.pushJson(eventWith(R"({"Session ID":)" + std::to_string(session) + "}"));
        // Also empties the queue, as the events loaded below are expected to be alone in it.
        EXPECT_THAT(sessionsIn(queue.takePersistent()), ElementsAreArray(expected));

        writeCache(folder / "cache", "7,", sessions);
        queue.loadCache();
        const std::vector<Json> loaded = takeAll(queue);
        EXPECT_THAT(sessionsIn(loaded), ElementsAreArray(expected));
        for (const Json& event : loaded)
            EXPECT_EQ(event.at("properties").at("text").as_string(), R"("],[{\)");
    }
}

TEST(EventCache, ReadsNoFurtherBackThanTheEventsThatItCanKeep) {
    const TemporaryFolder folder;
    std::vector<int> sessions;
    // Seven events to a session: the last index, 19,999, gives 2857 + 1 = 2858.
    for (int i = 0; i < 20'000; ++i)
        sessions.push_back(i / 7 + 1);
    // Were it read, nothing would be.
    writeCache(folder / "cache", "this is no JSON,", sessions);

    EventQueue queue;
    queue.setCacheFile(folder / "cache", 1500);
    queue.loadCache();
    const std::vector<int> loaded = sessionsIn(takeAll(queue));
    // Of the last 1,500, from 18,500 on, the first is dropped: its session 2643 (18,494 to 18,500) was cut in two.
    EXPECT_EQ(loaded.size(), 1499U);
    EXPECT_EQ(loaded.front(), 2644);
    EXPECT_EQ(loaded.back(), 20'000 / 7 + 1);
}

std::vector<std::string> namesOf(const std::vector<QueuedEvent>& batch) {
    std::vector<std::string> names;
    for (const QueuedEvent& entry : batch)
        names.push_back(entry.json.at("event").as_string());
    return names;
}

std::vector<std::string> namesInFile(const std::filesystem::path& file) {
    std::vector<std::string> names;
    // Events under upload are listed too, as they stay in the file until they are accepted.
    const Json events = readJsonFile(file);
    for (const Json& event : events.as_array())
        names.push_back(event.at("event").as_string());
    return names;
}

// Two queues stand for two programs: each marks what it uploads in the file, as another program would.
TEST(EventCache, GivesEachEventToOneUploadOnlyAndKeepsItUntilItIsAccepted) {
    const TemporaryFolder folder;
    const auto file = folder / "cache";
    EventQueue first, second;
    for (EventQueue* queue : {&first, &second})
        queue->setCacheFile(file, 10);
    for (const char* name : {"1", "2", "3"})
        first.push(Event(name, true), nullptr, {});
    // Finds the events although nobody called saveCache(): push() has already put them into the
    // file.
    second.loadCache();
    EXPECT_THAT(namesInFile(file), ElementsAre("1", "2", "3"));

    const std::vector<QueuedEvent> firstBatch = first.takeBatch(2);
    EXPECT_THAT(namesOf(firstBatch), ElementsAre("1", "2"));
    // The second queue loaded all three, but the marks in the file leave it just the last.
    std::vector<QueuedEvent> secondBatch = second.takeBatch(10);
    EXPECT_THAT(namesOf(secondBatch), ElementsAre("3"));
    EXPECT_TRUE(second.empty()) << "what the first one sends is not the second one's to send";
    // The first queue pushed "3" itself, but the second one is sending it now.
    EXPECT_TRUE(first.takeBatch(10).empty());

    // The second upload failed, the first one was accepted.
    second.putBack(std::move(secondBatch));
    first.forgetUploaded(firstBatch);
    EXPECT_THAT(namesInFile(file), ElementsAre("3"));
    // Free again since putBack(), so either queue could take it, and the first to ask gets it.
    EXPECT_THAT(namesOf(first.takeBatch(10)), ElementsAre("3"));
    EXPECT_TRUE(second.takeBatch(10).empty());
    EXPECT_TRUE(second.empty());
    EXPECT_THAT(namesInFile(file), ElementsAre("3")) << "until it is accepted";
}

TEST(EventCache, TakesOverUploadsThatOutlivedTheirTimeAndRestoresADamagedFile) {
    const TemporaryFolder folder;
    const auto file = folder / "cache";
    const auto marked = [](const std::string& name, std::int64_t until) {
        return R"({"event":")" + name + R"(","properties":{},"uploading":{"by":"another","until":)" +
               std::to_string(until) + "}}";
    };
    // In seconds since the epoch, as the marks have it.
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The first mark ran out a second ago, so its event may be taken over. The second holds for
    // another hour, so its event must be left alone.
    writeFile(file, "[" + marked("Abandoned", now - 1) + "," + marked("Under way", now + 3600) + "]");
    EventQueue queue;
    queue.setCacheFile(file, 10);
    queue.loadCache();
    queue.push(Event("New", true), nullptr, {});
    EXPECT_THAT(namesOf(queue.takeBatch(10)), ElementsAre("Abandoned", "New"));

    queue.push(Event("Later", true), nullptr, {});
    // Damaged after the push, so "Later" can now come from the queue's memory alone.
    writeFile(file, "[{\"event\":");
    EXPECT_THAT(namesOf(queue.takeBatch(10)), ElementsAre("Later"));
    // The file is rebuilt from what the queue still holds. "Abandoned" and "New" left it with the
    // first batch and do not return, while "Under way" does, without the other program's mark.
    EXPECT_THAT(namesInFile(file), ElementsAre("Under way", "Later"));
    EXPECT_THAT(readFile(file), Not(HasSubstr("another")));
}

} // namespace
} // namespace qv::uret
