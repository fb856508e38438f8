/*
 * Plays the usage service on a loopback port and records what it is sent. One thread accepts a
 * connection, reads a single request, answers it as scripted and only then accepts the next. Tests
 * change the script and read the records from their own threads, so both are guarded by one mutex.
 * A request can also be left unanswered, with its connection kept open until the server is
 * destroyed.
 */
#include "UsageServer.h"

#include <boost/archive/iterators/binary_from_base64.hpp>
#include <boost/archive/iterators/transform_width.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace QV::TEST {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using asio::ip::tcp;

namespace {

// Each "=" of padding decodes to a surplus zero byte, which is cut off before parsing: "W10="
// gives three bytes, of which the first two, "[]", are kept.
nlohmann::json decodeBatch(std::string_view body) {
    using namespace boost::archive::iterators;
    using Decoder = transform_width<binary_from_base64<const char*>, 8, 6>;

    constexpr std::string_view prefix = "ip=1&data=";
    if (!body.starts_with(prefix)) return "no batch";
    body.remove_prefix(prefix.size());
    const auto padding = static_cast<std::size_t>(std::ranges::count(body, '='));
    const std::string text(Decoder(body.data()), Decoder(body.data() + body.size()));
    return nlohmann::json::parse(text.substr(0, text.size() - padding));
}

} // namespace

struct UsageServer::State {
    void accept() {
        // Accepts again even after an error, so the context does not run out of work and its
        // thread keeps going.
        acceptor.async_accept([this](boost::system::error_code error, tcp::socket socket) {
            if (!error) serve(std::move(socket));
            accept();
        });
    }

    void serve(tcp::socket socket) {
        boost::beast::flat_buffer buffer;
        http::request<http::string_body> request;
        boost::system::error_code error;
        http::read(socket, buffer, request, error);
        if (error) return;

        const bool isPost = request.method() == http::verb::post;
        std::unique_lock lock(mutex);
        // Waiting releases the mutex, so tests can go on reading and scripting, and the destructor
        // can cut the delay short. The status is picked afterwards, so a change made during the
        // delay still applies.
        if (isPost) stopping.wait_for(lock, postDelay, [this] { return stopped; });
        if (stopped) return;
        const int status = isPost ? postStatus : getStatus;
        // Recorded before the answer goes out: a client that has its answer can rely on finding
        // its request here.
        requests.push_back({std::string(request.method_string()), std::string(request.target()),
                            std::string(request[http::field::content_type]), request.body()});
        if (isPost && status / 100 == 2) acceptedBodies.push_back(request.body());
        if (status == silence) {
            // Keeping the socket is what keeps the client waiting; it would be closed on return
            // otherwise.
            unanswered.push_back(std::move(socket));
            return;
        }

        http::response<http::string_body> response(static_cast<http::status>(status), request.version());
        if (status == 200) response.body() = isPost ? "1" : "Version = 2\nTrackingServiceURL = " + base + "/events\n";
        // A client that followed this would show up as a further request.
        response.set(http::field::location, base + "/elsewhere");
        response.keep_alive(false);
        response.prepare_payload();
        // The error is ignored because a client that cancelled may be gone. An exception would
        // leave the thread and end the process.
        http::write(socket, response, error);
    }

    asio::io_context context;
    // Port 0 lets the system pick a free one, which the next line reads back. Connections are
    // queued from here on, even before the thread runs.
    tcp::acceptor acceptor{context, {asio::ip::address_v4::loopback(), 0}};
    const std::string base = "http://127.0.0.1:" + std::to_string(acceptor.local_endpoint().port());
    std::thread thread;

    std::mutex mutex;
    std::condition_variable stopping;
    bool stopped = false;
    std::chrono::milliseconds postDelay{};
    int getStatus = 200;
    int postStatus = 200;
    std::vector<Request> requests;
    std::vector<std::string> acceptedBodies;
    std::vector<tcp::socket> unanswered;
};

UsageServer::UsageServer() : state_(std::make_unique<State>()) {
    // Must come before run(), which returns at once when there is nothing to wait for.
    state_->accept();
    state_->thread = std::thread([this] { state_->context.run(); });
}

// Stopping the context does not interrupt a handler that is running, so a delayed answer is woken
// through the flag first; joining would otherwise last as long as the delay.
UsageServer::~UsageServer() {
    {
        const std::scoped_lock lock(state_->mutex);
        state_->stopped = true;
        state_->stopping.notify_all();
    }
    state_->context.stop();
    state_->thread.join();
}

std::string UsageServer::url(const std::string& path) const {
    return state_->base + path;
}

void UsageServer::answerGetWith(int status) {
    const std::scoped_lock lock(state_->mutex);
    state_->getStatus = status;
}

void UsageServer::answerPostWith(int status) {
    const std::scoped_lock lock(state_->mutex);
    state_->postStatus = status;
}

void UsageServer::answerPostAfter(std::chrono::milliseconds delay) {
    const std::scoped_lock lock(state_->mutex);
    state_->postDelay = delay;
}

std::vector<UsageServer::Request> UsageServer::requests() const {
    const std::scoped_lock lock(state_->mutex);
    return state_->requests;
}

std::string UsageServer::history() const {
    std::string letters;
    // Goes through requests(), which takes the mutex; taking it here as well would deadlock. The
    // same holds for batches().
    for (const Request& request : requests())
        letters += request.method.front();
    return letters;
}

// Includes uploads that were refused or left unanswered, unlike acceptedEvents().
std::vector<nlohmann::json> UsageServer::batches() const {
    std::vector<nlohmann::json> batches;
    for (const Request& request : requests())
        if (request.method == "POST") batches.push_back(decodeBatch(request.body));
    return batches;
}

std::vector<nlohmann::json> UsageServer::acceptedEvents() const {
    const std::scoped_lock lock(state_->mutex);
    std::vector<nlohmann::json> events;
    for (const std::string& body : state_->acceptedBodies)
        std::ranges::copy(decodeBatch(body), std::back_inserter(events));
    return events;
}

std::size_t UsageServer::waitingClients() const {
    const std::scoped_lock lock(state_->mutex);
    return static_cast<std::size_t>(std::ranges::count_if(state_->unanswered, [](tcp::socket& socket) {
        char byte = 0;
        // Peeks without blocking: EAGAIN means that the connection is open and quiet, while 0 or
        // another error means that the client has gone. Sockets are not removed from the list, so
        // each call probes them all.
        return recv(socket.native_handle(), &byte, 1, MSG_PEEK | MSG_DONTWAIT) < 0 && errno == EAGAIN;
    }));
}

std::vector<std::string> eventNames(const std::vector<nlohmann::json>& events) {
    std::vector<std::string> names;
    for (const auto& event : events)
        names.push_back(event.at("event"));
    return names;
}

// A thread that ends during the walk may leave an empty name, which still counts as an entry.
std::vector<std::string> threadNames() {
    std::vector<std::string> names;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        std::getline(std::ifstream(task.path() / "comm"), names.emplace_back());
    return names;
}

} // namespace QV::TEST
