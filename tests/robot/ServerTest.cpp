/*
 * Tests the keyword server at three levels: definitions made directly on it, its hold on a port,
 * and whole conversations with a Python client in a child process. The method table beneath is
 * tested without sockets, by handing it request text and a function that tells whether the time is
 * up. The server answers only while work runs, so the test that talks to the client has to keep
 * calling it.
 */
#include "robot/server.h"
#include "robot/xmlrpc/MethodTable.h"

#include "support/ChildProcess.h"

#include <gmock/gmock.h>

namespace qv::robot {
namespace {

using testing::StrEq;
using testing::ThrowsMessage;

// The documented names need not match the parameters in number: "Repeat" names one of two, "Halve"
// two for one and "Negate" none for one.
void defineSampleKeywords(server& library) {
    const auto keyword = library.make_keyword();
    keyword("Repeat").withDoc("Repeats a text", {"Text"}).define([](const std::string& text, bool twice) {
        return twice ? text + text : text;
    });
    keyword("Halve").withDoc("Halves", {"Number", "Unused"}).define([](double x) { return static_cast<float>(x / 2); });
    keyword("Negate").withDoc("Negates").define([](int number) { return -number; });
    keyword("Is True").withDoc("True").define([] { return true; });
    keyword("do nothing").withDoc("Nothing").define([] {});
    // The message holds markup, a control character and a byte that is not valid UTF-8, none of
    // which can stand unchanged in an XML answer.
    keyword("Fail").withDoc("Fails").define([] { throw std::runtime_error("a <bad> \x01\xff day"); });
    keyword("Pause").withDoc("Takes its time").define([](int milliseconds) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    });
    library.setIntro("Welcome");
}

/// The parameter names a test case of protocol.py, where Python's own client talks to the server.
class RemoteLibrary : public testing::TestWithParam<const char*> {};

TEST_P(RemoteLibrary, SatisfiesAnIndependentClient) {
    server library;
    // Port 0 lets the system choose a free one, which port() then tells the client. Listening
    // comes before the client starts, so its first connection cannot come too early.
    library.bindAndListen(0);
    defineSampleKeywords(library);

    QV::TEST::ChildProcess client({"python3", CLIENT_FOLDER "/protocol.py", GetParam()},
                                  {"PORT=" + std::to_string(library.port())});
    // The condition does the serving: each check gives the server up to 10 ms of work in this
    // thread, then looks whether the client has ended. Waiting for the client without it would
    // leave its requests unanswered.
    ASSERT_TRUE(QV::TEST::waitUntil([&] {
        library.work(std::chrono::milliseconds(10));
        return !client.running();
    }));
    EXPECT_EQ(client.wait(), 0) << client.errors();
}

// The parameter is also the test's name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(, RemoteLibrary, testing::Values("Keywords", "Transport"),
                         [](const auto& info) { return info.param; });

TEST(KeywordServer, RefusesUnusableDefinitions) {
    server library;
    defineSampleKeywords(library);
    EXPECT_THAT([&] { library.make_keyword()("Halve").withDoc("Again").define([] {}); },
                ThrowsMessage<std::runtime_error>(StrEq("Redefining keyword \"Halve\"!")));
    EXPECT_THAT([&] { return library.make_keyword()(""); },
                ThrowsMessage<std::runtime_error>(StrEq("Can not create keyword with empty name")));
    EXPECT_THAT([] { return detail::keyword_builder<detail::name_tag>({}); },
                ThrowsMessage<std::runtime_error>(StrEq("Functor given to keyword_builder is empty!")));
}

TEST(KeywordServer, OnlyTheFirstGetsThePort) {
    server first;
    server second;
    first.bindAndListen(0);
    EXPECT_THAT([&] { second.bindAndListen(first.port()); },
                ThrowsMessage<std::runtime_error>(StrEq("can't bind to port for robotframework")));
    // A failed bind leaves no port number behind.
    EXPECT_EQ(second.port(), 0);
}

TEST(KeywordServer, FreesItsPortThoughAProgramStartedMeanwhileRunsOn) {
    std::optional<server> first(std::in_place);
    first->bindAndListen(0);
    const std::uint16_t port = first->port();
    // Started while the server listens, the program would inherit any descriptor not marked
    // close-on-exec and so keep the port in use. Its output proves that it runs before the server
    // goes, and the long sleep outlasts the second bind.
    const QV::TEST::ChildProcess program({"sh", "-c", "echo started; exec sleep 300"});
    ASSERT_TRUE(QV::TEST::waitUntil([&] { return !program.output().empty(); }));

    first.reset();
    EXPECT_NO_THROW(server().bindAndListen(port));
}

// Builds a request for system.multicall with one argument, an array of count structs that each
// call the method without parameters. The method name goes in unescaped, so it must hold no
// markup.
std::string multicallOf(int count, const std::string& method) {
    std::string calls;
    for (int call = 0; call < count; ++call) {
        calls += "<value><struct><member><name>methodName</name><value>" + method +
                 "</value></member><member><name>params</name><value><array><data/></array></value></member>"
                 "</struct></value>";
    }
    return "<methodCall><methodName>system.multicall</methodName><params><param><value><array><data>" + calls +
           "</data></array></value></param></params></methodCall>";
}

// Counts without overlap, since the search goes on behind each hit: "aa" occurs twice in "aaaa".
// The part must not be empty, or the search would never advance.
int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

TEST(Multicall, StartsNoCallOnceTheTimeIsUpAndAsksForTheRestAgain) {
    xmlrpc::MethodTable methods;
    int started = 0;
    methods.add("count", "Counts", [&](const xmlrpc::Array&) { return xmlrpc::Value(std::int64_t{++started}); });
    const std::string notStarted = "call it again";

    // The first call runs however late it is, so that every multicall gets somewhere.
    for (const auto& [callsInTime, expectedStarts] : {std::pair{3, 3}, {0, 1}, {16, 16}}) {
        started = 0;
        // The function reports the time as up once enough calls have started. With 3, the fourth
        // call is the first to be put off, which leaves 13 of 16 entries with the fault; with 0,
        // only the first call runs.
        const std::string answer =
            methods.respond(multicallOf(16, "count"), [&, callsInTime] { return started >= callsInTime; });
        EXPECT_EQ(started, expectedStarts) << callsInTime;
        EXPECT_EQ(occurrences(answer, notStarted), 16 - expectedStarts) << answer;
        EXPECT_EQ(occurrences(answer, "<i4>-32000</i4>"), 16 - expectedStarts) << answer;
    }
}

TEST(MethodTable, CapsAFaultAsItCapsAResult) {
    xmlrpc::MethodTable methods;
    methods.add("shout", "Fails at length", [](const xmlrpc::Array&) -> xmlrpc::Value {
        throw xmlrpc::Fault{xmlrpc::Fault::Code::InternalError, std::string(2 << 20, 'x')};
    });
    // The fault's text has 2 << 20 characters, about two million. The answer has to be a short
    // fault of another kind instead of a cut or complete copy of it.
    const std::string answer =
        methods.respond("<methodCall><methodName>shout</methodName><params/></methodCall>", [] { return false; });
    EXPECT_LE(answer.size(), 1000U);
    EXPECT_THAT(answer, testing::HasSubstr("<name>faultCode</name><value><i4>-32600</i4>"));
}

} // namespace
} // namespace qv::robot
